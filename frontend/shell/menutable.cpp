/*
 * Builds the menu tree as a flat table of entries, each a path of captions with a command, and
 * then gives the captions of each menu distinct access keys. menuTable() lists the entries in
 * display order, and the edition decides only whether the directory listing is present.
 * shownMenuTexts() groups the captions by parent menu. Each caption keeps its own '&' mark unless
 * an earlier sibling already uses that letter, in which case the mark moves to a free letter. The
 * Qt texts come back keyed by path joined with '/', and accessKeyOf() reads the key back from such
 * a text.
 */
#include "frontend/shell/menutable.h"

#include <set>

#include "frontend/shell/edition.h"

namespace tarnova {

namespace {

using C = MenuCommand;

// Fields are filled in MenuEntry's order: path, command, target, title; the other fields keep
// their defaults.
MenuEntry entry(QStringList path, C command, QString target = {}, QString title = {}) {
    return {std::move(path), command, std::move(target), std::move(title)};
}

// A separator's path ends in "-". shownMenuTexts() skips that caption, and createMenus() turns the
// entry into a separator line in the parent menu.
MenuEntry separator(QStringList parent) { return entry(parent << "-", C::Separator); }

MenuEntry dialog(QStringList path, QString form, QString title) {
    return entry(std::move(path), C::OpenDialog, std::move(form), std::move(title));
}

MenuEntry help(QStringList path, QString file, QString title = {}) {
    return entry(std::move(path), C::Help, std::move(file), std::move(title));
}

}  // namespace

std::vector<MenuEntry> menuTable(const Edition& edition) {
    const QStringList util = {"&Utilities", "&Utilities and Tools"};
    const QStringList examine = QStringList(util) << "&Examine File";
    const QStringList data = {"&Data Pre-Processing"};
    const QStringList series = QStringList(data) << "&Time & Series Training Data Format";
    const QStringList compression = QStringList(data) << "&Data Compression";
    const QStringList feature = QStringList(data) << "&Feature Selection";
    const QStringList mlp = {"&MultiLayer Perceptron Nets"};
    const QStringList size = QStringList(mlp) << "&NetWork Size";
    const QStringList training = QStringList(mlp) << "&MLP Training";
    const QStringList pruning = QStringList(mlp) << "&Pruning Trained MLP";
    const QStringList automated = QStringList(mlp) << "&Automated MLP Design";
    const QStringList testing = QStringList(mlp) << "&Fast testing algorithm";
    const QStringList process = QStringList(mlp) << "&Process Data";
    const QStringList other = {"&Other Neural Nets"};
    const QStringList functional = QStringList(other) << "&Functional Link Nets";
    const QStringList pln = QStringList(other) << "&Piecewise Linear Network";
    const QStringList unsupervised = QStringList(other) << "&Unsupervised Learning";
    const QStringList conventional = QStringList(unsupervised) << "&Conventional Clustering";
    const QStringList som = QStringList(unsupervised) << "&Self-Organizing Map";
    const QStringList classify = QStringList(unsupervised) << "&Classify Vectors";
    const QStringList helpMenu = {"&Help"};
    // Takes the parent by value, so the shared prefixes above stay unchanged; at(util, "&Help")
    // gives {"&Utilities", "&Utilities and Tools", "&Help"}.
    auto at = [](QStringList parent, const QString& caption) { return parent << caption; };

    std::vector<MenuEntry> t;
    t.push_back(entry(at(util, "&Change Working Directory"), C::ChangeWorkingDirectory, {},
                      "Changing Working Directory"));
    t.push_back(separator(util));
    t.push_back(entry(at(util, "&View ASCII File"), C::ViewAsciiFile));
    // The only entry that depends on the edition. It carries no title, so showing the listing
    // leaves the label as it was.
    if (edition.hasDirectoryListing)
        t.push_back(entry(at(util, "&Directory Listing"), C::DirectoryListing, "\\DIRECTORY.TXT"));
    t.push_back(
        dialog(at(util, "&Count Number of Patterns"), "FormForCount", "Count Number of Patterns"));
    t.push_back(dialog(at(util, "&Delete Columns"), "FormForDelete", "Delete Columns"));
    t.push_back(dialog(at(util, "&Combine Files"), "FormCombine", "Combine Files"));
    t.push_back(dialog(at(util, "&Split File"), "FormForSplit", "Split File"));
    t.push_back(dialog(at(util, "&Import Data..."), "FormForImport", "Import Data"));
    t.push_back(dialog(at(examine, "&Mean and STD of Inputs"), "FormForcolstats",
                       "Calculate Mean and Standard Deviation"));
    t.push_back(dialog(at(examine, "&Plot Histogram"), "Histfrm", "Histogram"));
    t.push_back(separator(util));
    t.push_back(help(at(util, "&Help"), "\\UTILITY_HELP.TXT", "Utilities Help"));
    // These entries sit in the top-level Utilities menu itself, after the "&Utilities and Tools"
    // submenu whose entries are listed first.
    t.push_back(separator({"&Utilities"}));
    t.push_back(entry({"&Utilities", "&Clear Main Form"}, C::ClearMainForm));
    t.push_back(entry({"&Utilities", "&Run Again..."}, C::RunAgain));
    t.push_back(separator({"&Utilities"}));
    t.push_back(entry({"&Utilities", "&Exit"}, C::Exit));

    // A Submenu entry only sets a state on a menu; here it disables the menu, so its items cannot
    // be reached. It comes before its children, but createMenus() would find the menu in either
    // order.
    MenuEntry seriesMenu = entry(series, C::Submenu);
    seriesMenu.disabled = true;
    t.push_back(seriesMenu);
    // An empty title: in editions with menuCommandsSetTitle, this command empties the label.
    t.push_back(dialog(at(series, "&Run"), "FormForSerialData", {}));
    t.push_back(separator(series));
    t.push_back(help(at(series, "&Help"), "\\DATA_TIME_HELP.TXT"));
    t.push_back(dialog(at(compression, "&KLT"), "KLTmain", "KLT"));
    MenuEntry inverse = dialog(at(compression, "&Invert KLT"), "KLTI", "Inverse KLT");
    // This dialog opens maximized.
    inverse.maximized = true;
    t.push_back(inverse);
    t.push_back(separator(compression));
    t.push_back(help(at(compression, "&Help"), "\\DATA_DATA_HELP.TXT", "KLT Help"));
    t.push_back(dialog(at(feature, "&Run"), "inputrankfrm", "Feature Selection"));
    t.push_back(separator(feature));
    t.push_back(help(at(feature, "&Help"), "\\DATA_FEATURE_HELP.TXT", "Feature Selection Help"));
    t.push_back(separator(data));
    t.push_back(help(at(data, "&Help"), "\\DATA_HELP.TXT", "Data Pre-Processing Help"));

    t.push_back(dialog(at(size, "&Run"), "FormSizingMlp", "Determining Network size"));
    t.push_back(separator(size));
    t.push_back(
        help(at(size, "&Help"), "\\MULTILAYER_SIZING_HELP.TXT", "Determing Network Size Help"));
    t.push_back(dialog(at(training, "&Run"), "MlpOWO_HWO", "MLP Training"));
    t.push_back(separator(training));
    t.push_back(help(at(training, "&Help"), "\\MULTILAYER_FAST_HELP.TXT", "OWO-HWO Training Help"));
    t.push_back(dialog(at(pruning, "&Run"), "FormMLPPruning", "MLP Pruning"));
    t.push_back(separator(pruning));
    t.push_back(help(at(pruning, "&Help"), "\\MULTILAYER_PRUNING_HELP.TXT", "MLP Pruning Help"));
    // The item is shown but disabled, and runMenuEntry() does nothing for the Nothing command.
    MenuEntry fully = entry(at(automated, "&Fully Automated MLP Design"), C::Nothing);
    fully.disabled = true;
    t.push_back(fully);
    t.push_back(separator(automated));
    t.push_back(help(at(automated, "&Help"), "\\MULTILAYER_AUTO_HELP.TXT"));
    t.push_back(dialog(at(testing, "&Run"), "FormFornetscore", "MLP Fast Testing Algorithm"));
    t.push_back(separator(testing));
    t.push_back(
        help(at(testing, "&Help"), "\\MULTILAYER_TEST.TXT", "MLP Fast Testing Algorithm Help"));
    t.push_back(
        dialog(at(process, "&Run"), "FormFornetapply", "Data Processing using Trained MLP"));
    t.push_back(separator(process));
    t.push_back(help(at(process, "&Help"), "\\MULTILAYER_PROCESS_HELP.TXT",
                     "Data Processing using Trained MLP Help"));
    // FormForNetExport appears under three menus; openDialog() keeps one window per form name, so
    // all three open the same window.
    t.push_back(dialog(at(mlp, "&Export Network..."), "FormForNetExport", "Export Network"));

    t.push_back(dialog(at(functional, "&Training"), "FormForpolynet", "polynet Training"));
    t.push_back(dialog(at(functional, "&Testing"), "FormForpolyscore", "polynet Testing"));
    t.push_back(dialog(at(functional, "&Process data"), "FormForpolyapply", "polynet Processing"));
    t.push_back(dialog(at(functional, "&Export Network..."), "FormForNetExport", "Export Network"));
    t.push_back(separator(functional));
    t.push_back(
        help(at(functional, "&Help"), "\\FUNCTIONAL_HELP.TXT", "Functional Link Network Help"));
    t.push_back(dialog(at(pln, "&Training"), "FormforPLN", "Piecewise Linear Network Training"));
    t.push_back(dialog(at(pln, "&Testing"), "PlnTest", "Piecewise Linear Network Testing"));
    t.push_back(dialog(at(pln, "&Process data"), "FormForpwlapply",
                       "Piecewise Linear Network Data Processing"));
    t.push_back(dialog(at(pln, "&Export Network..."), "FormForNetExport", "Export Network"));
    t.push_back(separator(pln));
    t.push_back(help(at(pln, "&Help"), "\\PLN_HELP.TXT", "Piecewise Linear Network Help"));
    t.push_back(dialog(at(conventional, "&K-Mean"), "Kmean", "K - Mean"));
    t.push_back(separator(conventional));
    t.push_back(
        help(at(conventional, "&Help"), "\\UNSUPERVISED_CONVENTIONAL_HELP.TXT", "K - Mean Help"));
    t.push_back(dialog(at(som, "&SOM"), "Selforgfrm", "Self Organizing Map Clustering"));
    t.push_back(separator(som));
    t.push_back(help(at(som, "&Help"), "\\UNSUPERVISED_SELF_HELP.TXT",
                     "Self Organizing Map Clustering Help"));
    t.push_back(dialog(at(classify, "&Run"), "ClassifyVector", "Classify Vectors"));
    t.push_back(separator(classify));
    t.push_back(
        help(at(classify, "&Help"), "\\UNSUPERVISED_CLASSIFY_HELP.TXT", "Classify Vectors Help"));
    t.push_back(separator(unsupervised));
    t.push_back(
        help(at(unsupervised, "&Help"), "\\UNSUPERVISED_HELP.TXT", "Unsuperivsed Learning Help"));
    t.push_back(separator(other));
    t.push_back(help(at(other, "&Help"), "\\OTHER_NET_HELP.TXT", "Other Neural Networks Help"));

    t.push_back(help(at(helpMenu, "&System Requirment"), "\\REQIRMENT_HELP.TXT",
                     "System Requirements Help"));
    t.push_back(help(at(helpMenu, "&Terminology"), "\\HELP_TERMINOLOGY.TXT", "Terminology Help"));
    t.push_back(help(at(helpMenu, "&File Formats"), "\\HELP_FILE.TXT", "File Formats Help"));
    t.push_back(
        help(at(helpMenu, "&Main Menu Choices"), "\\HELP_MAIN.TXT", "Main Menu Choices Help"));
    t.push_back(help(at(helpMenu, "&Getting Started(Examples)"), "\\HELP_GETTING.TXT",
                     "Getting Started Help"));
    t.push_back(help(at(helpMenu, "&FAQ"), "\\HELP_FREQUENTLY.TXT", "FAQ Help"));
    t.push_back(help(at(helpMenu, "&View Manual"), "\\HELP_VIEW.TXT", "View Manual"));
    t.push_back(separator(helpMenu));
    t.push_back(entry(at(helpMenu, "&Contact Us"), C::Contact));
    // No '&': this caption gets no access key, because only marked captions are placed or moved.
    t.push_back(entry(at(helpMenu, "Software Authors"), C::Authors));
    t.push_back(separator(helpMenu));
    t.push_back(entry(at(helpMenu, "&About"), C::About));
    return t;
}

}  // namespace tarnova

namespace tarnova {

namespace {

// A caption without its mark, and where the mark was (-1: none).
struct MarkedCaption {
    QString words;
    // Index in `words` of the marked character, or -1 when there is none.
    qsizetype mark = -1;
};

MarkedCaption splitMark(const QString& caption) {
    // Only the first '&' counts. A caption without one, or whose only '&' is its last character,
    // has no mark and is kept whole.
    const qsizetype first = caption.indexOf('&');
    if (first < 0 || first + 1 >= caption.size()) return {caption, -1};
    // For "&Time & Series Training Data Format" the mark is 0 and words is "Time & Series Training
    // Data Format", which still holds its second '&'.
    return {caption.left(first) + caption.mid(first + 1), first};
}

// `words` with the mark before position `mark`, every other "&" doubled.
QString markedQtText(const QString& words, qsizetype mark) {
    // The marked character gets a single '&' before it and each literal '&' is doubled, so the
    // example above becomes "&Time && Series Training Data Format". Qt shows that with a literal
    // ampersand and T as the key. With mark -1, no mark is inserted.
    QString text;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i == mark) text += '&';
        text += words[i];
        if (words[i] == '&') text += '&';
    }
    return text;
}

// Keys are compared in lower case, so "C" and "c" clash.
QChar keyAt(const QString& words, qsizetype i) { return words[i].toLower(); }

// Where a mark that collides goes: a later word's first letter, else any letter,
// that is neither taken nor another caption's own mark.
qsizetype freePosition(const QString& words, const std::set<QChar>& taken,
                       const std::set<QChar>& marked) {
    // A position is free when its character is a letter or digit whose key no earlier sibling has
    // taken and no sibling has marked for itself.
    auto isFree = [&](qsizetype i) {
        const QChar key = keyAt(words, i);
        return words[i].isLetterOrNumber() && !taken.count(key) && !marked.count(key);
    };
    // First pass: the first character of the second and later words.
    for (qsizetype i = 1; i < words.size(); ++i)
        if (words[i - 1] == ' ' && isFree(i)) return i;
    // Second pass: any character, the first word included; the result is -1 when no character
    // qualifies.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (isFree(i)) return i;
    return -1;
}

}  // namespace

std::map<QString, QString> shownMenuTexts(const std::vector<MenuEntry>& table) {
    // Each menu's captions in the order they appear.
    std::map<QString, QStringList> menus;
    // The caption at each depth of each path is added to its parent's list. An intermediate
    // submenu therefore takes its place where its first entry appears, just as createMenus()
    // creates it; separators and repeated captions are skipped.
    for (const MenuEntry& entry : table) {
        for (qsizetype depth = 1; depth <= entry.path.size(); ++depth) {
            const QString& caption = entry.path[depth - 1];
            QStringList& siblings = menus[entry.path.first(depth - 1).join('/')];
            if (caption != "-" && !siblings.contains(caption)) siblings << caption;
        }
    }
    std::map<QString, QString> shown;
    for (const auto& [parent, captions] : menus) {
        // The marks that all captions of this menu ask for are gathered before any is placed, so a
        // moved mark never takes a letter that a later sibling owns.
        std::set<QChar> marked;
        for (const QString& caption : captions) {
            const MarkedCaption c = splitMark(caption);
            if (c.mark >= 0) marked.insert(keyAt(c.words, c.mark));
        }
        std::set<QChar> taken;
        for (const QString& caption : captions) {
            MarkedCaption c = splitMark(caption);
            // The first caption to ask for a letter keeps it, and any later one moves. In
            // "&Utilities and Tools", "&Change Working Directory" takes c, so "&Count Number of
            // Patterns" moves to N, the first free word start, and shows as "Count &Number of
            // Patterns".
            if (c.mark >= 0 && taken.count(keyAt(c.words, c.mark)))
                c.mark = freePosition(c.words, taken, marked);
            // A caption with no free position stays unmarked and takes no key.
            if (c.mark >= 0) taken.insert(keyAt(c.words, c.mark));
            // A top-level caption is keyed by itself and any other by its path joined with '/',
            // the same key createMenus() looks up.
            shown[parent.isEmpty() ? caption : parent + '/' + caption] =
                markedQtText(c.words, c.mark);
        }
    }
    return shown;
}

QChar accessKeyOf(const QString& qtText) {
    // Each "&&" pair is skipped as a literal ampersand, and the lower-cased character after the
    // first single '&' is returned. "&Time && Series…" gives 't', while a text without a mark, or
    // one whose only '&' is last, gives a null QChar.
    for (qsizetype i = 0; i + 1 < qtText.size(); ++i) {
        if (qtText[i] != '&') continue;
        if (qtText[i + 1] != '&') return qtText[i + 1].toLower();
        ++i;
    }
    return {};
}

}  // namespace tarnova
