/*
 * Finds the components a saver lists, builds each one's key from its owner chain, and reads, saves
 * or deletes their state in the form saver's settings file. ProcComps turns each Components line
 * into a component under the form saver's owner and hands it to ProcComp. ProcComp checks that the
 * saver can keep the component, erases its section before a save or delete, calls the subclass's
 * DoProcComp and, for ".*" lines, descends into the placed controls. TPositionPropSave keeps four
 * edges, clamping read bounds with LimitBounds. TStdCtrlPropSave looks the control up in a static
 * table of kinds; each kind keeps either one value under one ident or several keys through a
 * routine of its own. On reading, the control's present value is the default passed to the file.
 */
#include "PropSaveComps.h"

#include "PropSaveFile.h"
#include "PropSaveOwners.h"
#include "VimoCompGlobalCfg.h"
#include "seams.h"
#include "vform.h"
#include "vstdctrls.h"
#include "vtool.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace {

// A configuration mistake is worded as the platform's assertion failure
// words it: the text, then the unit and the line of the check, which
// developers know these two failures by.
constexpr int componentNotFoundLine = 1325;
constexpr int cannotSaveLine = 1344;

// `text` carries a %1 placeholder for the component name, so a call gives for example
// "CustomPropSave: component "Edit1" not found. (PropSaveMain, line …)". The result is a
// std::string because EAssertionFailed is a std::logic_error.
std::string assertionText(const QString &text, const QString &name, int line)
{
    return QStringLiteral("%1 (PropSaveMain, line %2)").arg(text.arg(name)).arg(line).toStdString();
}

// Builds the per-item keys, e.g. indexed("Selected", 3) gives "Selected3".
QString indexed(const char *prefix, int index)
{
    return QString::fromLatin1(prefix) + QString::number(index);
}

// An empty suffix is contained in every name, so it is tested first and blocks nothing. A control
// whose name contains a non-empty suffix (case-sensitive) keeps its index, text and flags but not
// its item list.
bool itemsBlocked(const QObject *comp)
{
    const QString &suffix = GlobalCfg.PropSaveCfg.Suffix_BlockSaveItems;
    return !suffix.isEmpty() && comp->objectName().contains(suffix, Qt::CaseSensitive);
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// Only QPlainTextEdit and QTextEdit are registered with processMemo in the table, so anything that
// is not a plain text edit is taken to be a QTextEdit.
QString memoText(const QObject *comp)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(comp))
        return plain->toPlainText();
    return static_cast<const QTextEdit *>(comp)->toPlainText();
}

void setMemoText(QObject *comp, const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(comp))
        plain->setPlainText(text);
    else
        static_cast<QTextEdit *>(comp)->setPlainText(text);
}

// A check box's state as the file keeps it: 0 unchecked, 1 checked, 2 grayed.
int stateOf(Qt::CheckState state)
{
    // For example, a tristate box shown grayed is written as 2 and read back as PartiallyChecked.
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

Qt::CheckState checkStateOf(int stored)
{
    // Only the low byte counts, so a stored 257 reads as checked; any value other than 1 or 2
    // unchecks.
    switch (stored & 0xFF) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// Items are replaced only when the file holds an item count. Selection flags and check states are
// applied after that, so their indices refer to the loaded list.
void processListBox(
    TPropSaveAction action, TPropSaveFile *file, const QString &key, QListWidget *list)
{
    const bool blocked = itemsBlocked(list);
    // Multi- and extended-selection lists keep one Selected<i> flag per item; other lists keep a
    // single ItemIndex.
    const bool multi = list->selectionMode() == QAbstractItemView::MultiSelection
        || list->selectionMode() == QAbstractItemView::ExtendedSelection;
    auto *checks = qobject_cast<TCheckListBox *>(list);
    switch (action) {
    case TPropSaveAction::psaRead:
        if (!blocked) {
            QStringList items = listItems(list);
            // ReadStrings returns false, leaving `items` untouched, when no ItemsCount is stored,
            // so a never-saved list keeps its designed items.
            if (file->ReadStrings(key, items)) {
                list->clear();
                list->addItems(items);
            }
        }
        if (multi) {
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                item->setSelected(file->ReadBool(key, indexed("Selected", i), item->isSelected()));
            }
        } else {
            list->setCurrentRow(
                file->ReadInteger(key, QStringLiteral("ItemIndex"), list->currentRow()));
        }
        if (checks) {
            for (int i = 0; i < list->count(); ++i)
                checks->SetChecked(
                    i, file->ReadBool(key, indexed("Checked", i), checks->Checked(i)));
        }
        break;
    case TPropSaveAction::psaSave:
        if (!blocked)
            file->WriteStrings(key, listItems(list));
        if (multi) {
            for (int i = 0; i < list->count(); ++i)
                file->WriteBool(key, indexed("Selected", i), list->item(i)->isSelected());
        } else {
            file->WriteInteger(key, QStringLiteral("ItemIndex"), list->currentRow());
        }
        if (checks) {
            for (int i = 0; i < list->count(); ++i)
                file->WriteBool(key, indexed("Checked", i), checks->Checked(i));
        }
        break;
    case TPropSaveAction::psaDelete: {
        // Takes the larger of the present item count and the stored ItemsCount, so flags left by a
        // longer saved list go too. When no count is stored, the -1 yields the list's own count.
        // The count must be read before DeleteStrings removes ItemsCount.
        const qint64 count
            = qMax<qint64>(list->count(), file->ReadInteger(key, QStringLiteral("ItemsCount"), -1));
        file->DeleteIndexedKeys(key, QStringLiteral("Selected"), count);
        file->DeleteIndexedKeys(key, QStringLiteral("Checked"), count);
        file->DeleteKey(key, QStringLiteral("ItemIndex"));
        file->DeleteStrings(key);
        break;
    }
    }
}

void processComboBox(
    TPropSaveAction action, TPropSaveFile *file, const QString &key, QComboBox *combo)
{
    const bool blocked = itemsBlocked(combo);
    // A drop-down list (not editable) keeps its index, an editable box its text.
    const bool dropDownList = !combo->isEditable();
    switch (action) {
    case TPropSaveAction::psaRead: {
        // The values before the items change are the defaults.
        const int index = combo->currentIndex();
        const QString text = combo->currentText();
        if (!blocked) {
            QStringList items = comboItems(combo);
            if (file->ReadStrings(key, items)) {
                combo->clear();
                combo->addItems(items);
            }
        }
        // A drop-down list restores its index into the possibly reloaded items; an editable box
        // restores its text, which need not be one of the items.
        if (dropDownList)
            combo->setCurrentIndex(file->ReadInteger(key, QStringLiteral("ItemIndex"), index));
        else
            combo->setCurrentText(file->ReadString(key, QStringLiteral("Text"), text));
        break;
    }
    case TPropSaveAction::psaSave:
        if (!blocked)
            file->WriteStrings(key, comboItems(combo));
        if (dropDownList)
            file->WriteInteger(key, QStringLiteral("ItemIndex"), combo->currentIndex());
        else
            file->WriteString(key, QStringLiteral("Text"), combo->currentText());
        break;
    case TPropSaveAction::psaDelete:
        file->DeleteKey(key, QStringLiteral("ItemIndex"));
        file->DeleteKey(key, QStringLiteral("Text"));
        file->DeleteStrings(key);
        break;
    }
}

// One value of a control: how it is read from the control and set on it,
// under which key.
template <class Get, class Set>
void processValue(TPropSaveAction action, TPropSaveFile *file, const QString &section,
    const QString &ident, Get get, Set set)
{
    // On reading, the QVariant type of get()'s value selects how the file parses the stored text
    // (integer, float, date, boolean or string). The setter therefore receives a value of that
    // same kind back.
    switch (action) {
    case TPropSaveAction::psaRead:
        set(file->ReadVariant(section, ident, get()));
        break;
    case TPropSaveAction::psaSave:
        file->WriteVariant(section, ident, get());
        break;
    case TPropSaveAction::psaDelete:
        file->DeleteKey(section, ident);
        break;
    }
}

void processDate(TPropSaveAction action, TPropSaveFile *file, const QString &key,
    std::function<QDate()> date, std::function<void(QDate)> setDate, TDateTimePicker *picker)
{
    // The value kept is the whole day, the time cut off; a picker read
    // without a stored date shows today.
    const bool checkedBefore = picker && picker->Checked();
    processValue(
        action, file, key, QStringLiteral("Date"),
        [&] {
            // On reading, today is the default instead of the control's own date. startOfDay makes
            // the value a QDateTime, so the file keeps it as a date and not as text.
            const QDate day
                = action == TPropSaveAction::psaRead ? platform::seams().now().date() : date();
            return QVariant(day.startOfDay());
        },
        [&](const QVariant &v) { setDate(v.toDateTime().date()); });
    // The DateChecked key exists only for pickers that show their check box. QDateEdit passes no
    // picker and keeps only the date.
    if (picker && picker->ShowCheckbox()) {
        processValue(
            action, file, key, QStringLiteral("DateChecked"),
            [&] {
                return QVariant(
                    action == TPropSaveAction::psaRead ? checkedBefore : picker->Checked());
            },
            [&](const QVariant &v) { picker->SetChecked(v.toBool()); });
    }
}

void processMemo(TPropSaveAction action, TPropSaveFile *file, const QString &key, QObject *memo)
{
    // Memos keep their lines whatever their name.
    QStringList lines = memoText(memo).split(QLatin1Char('\n'));
    // An empty memo splits into one empty string. Clearing it makes the memo save ItemsCount=0 and
    // no Item0, and a stored count of 0 read back joins to empty text.
    if (lines == QStringList { QString() })
        lines.clear();
    switch (action) {
    case TPropSaveAction::psaRead:
        if (file->ReadStrings(key, lines))
            setMemoText(memo, lines.join(QLatin1Char('\n')));
        break;
    case TPropSaveAction::psaSave:
        file->WriteStrings(key, lines);
        break;
    case TPropSaveAction::psaDelete:
        file->DeleteStrings(key);
        break;
    }
}

// One kind of control the value saver keeps: either one value under one key,
// read from the control and written to it, or several keys kept by a
// routine of its own.
struct TControlValue
{
    // Meta-object tested with cast() against a component, so subclasses of the type match too.
    const QMetaObject *type;
    // Key under which a single value is kept; null for kinds kept by `process`.
    const char *ident;
    std::function<QVariant(QObject *)> read;
    std::function<void(QObject *, const QVariant &)> write;
    // Set only for kinds keeping several keys; `read` and `write` stay empty for them, and
    // `process` stays empty for single-value kinds.
    std::function<void(TPropSaveAction, TPropSaveFile *, const QString &, QObject *)> process;
};

// Wraps typed accessors into ones taking QObject. The static_cast relies on controlValueOf having
// matched T's meta-object before the kind is used.
template <class T, class Read, class Write>
TControlValue single(const char *ident, Read read, Write write)
{
    return { &T::staticMetaObject, ident,
        [read](QObject *comp) { return QVariant(read(static_cast<T *>(comp))); },
        [write](QObject *comp, const QVariant &v) { write(static_cast<T *>(comp), v); }, {} };
}

// Wraps a routine taking the concrete control type, under the same static_cast rule as single().
template <class T, class Process> TControlValue several(Process process)
{
    return { &T::staticMetaObject, nullptr, {}, {},
        [process](TPropSaveAction action, TPropSaveFile *file, const QString &key, QObject *comp) {
            process(action, file, key, static_cast<T *>(comp));
        } };
}

// The kinds in the order they are tried: the first whose type the control
// has keeps it.
const std::vector<TControlValue> &controlValues()
{
    // A function-local static, built once on the first call and shared by all savers.
    static const std::vector<TControlValue> table {
        several<QPlainTextEdit>(processMemo),
        several<QTextEdit>(processMemo),
        several<QListWidget>(processListBox),
        // Before the combo boxes: a colour box is one in Qt, but keeps its colour.
        single<TColorBox>(
            "Color", [](TColorBox *c) { return c->Selected(); },
            [](TColorBox *c, const QVariant &v) { c->SetSelected(v.toInt()); }),
        several<QComboBox>(processComboBox),
        single<QCheckBox>(
            "State", [](QCheckBox *c) { return stateOf(c->checkState()); },
            [](QCheckBox *c, const QVariant &v) { c->setCheckState(checkStateOf(v.toInt())); }),
        single<TRadioGroup>(
            "ItemIndex", [](TRadioGroup *c) { return c->ItemIndex(); },
            [](TRadioGroup *c, const QVariant &v) { c->SetItemIndex(v.toInt()); }),
        single<QRadioButton>(
            "Checked", [](QRadioButton *c) { return c->isChecked(); },
            [](QRadioButton *c, const QVariant &v) { c->setChecked(v.toBool()); }),
        single<QLineEdit>(
            "Text", [](QLineEdit *c) { return c->text(); },
            [](QLineEdit *c, const QVariant &v) { c->setText(v.toString()); }),
        single<QAction>(
            "Checked", [](QAction *c) { return c->isChecked(); },
            [](QAction *c, const QVariant &v) { c->setChecked(v.toBool()); }),
        single<QTabBar>(
            "ItemIndex", [](QTabBar *c) { return c->currentIndex(); },
            [](QTabBar *c, const QVariant &v) { c->setCurrentIndex(v.toInt()); }),
        single<QTabWidget>(
            "ItemIndex", [](QTabWidget *c) { return c->currentIndex(); },
            [](QTabWidget *c, const QVariant &v) {
                // A tab widget always shows a page: an index outside them keeps the current one.
                if (v.toInt() >= 0 && v.toInt() < c->count())
                    c->setCurrentIndex(v.toInt());
            }),
        several<TDateTimePicker>([](TPropSaveAction action, TPropSaveFile *file, const QString &key,
                                     TDateTimePicker *picker) {
            processDate(
                action, file, key, [picker] { return picker->Date(); },
                [picker](QDate d) { picker->SetDate(d); }, picker);
        }),
        several<QDateEdit>(
            [](TPropSaveAction action, TPropSaveFile *file, const QString &key, QDateEdit *edit) {
                processDate(
                    action, file, key, [edit] { return edit->date(); },
                    [edit](QDate d) { edit->setDate(d); }, nullptr);
            }),
    };
    return table;
}

// Returns the first kind in table order whose type the component has. Null means CanSave refuses
// the component and DoProcComp skips it.
const TControlValue *controlValueOf(QObject *comp)
{
    for (const TControlValue &kind : controlValues()) {
        if (kind.type->cast(comp))
            return &kind;
    }
    return nullptr;
}

} // namespace

// ---- TCustomPropSave -----------------------------------------------------------

TCustomPropSave::TCustomPropSave(QObject *owner)
    : QObject(owner)
{
    // Reports the creation to the global configuration's general event handler.
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

void TCustomPropSave::Loaded()
{
    // The base class finishes loading before the loaded event is reported.
    TvComponent::Loaded();
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

// A null or unnamed component has no key. With OnGetKeyString, the handler receives the form key
// and its result is used as it stands, without owner or component names added. Otherwise, for
// example, edit "E" owned by frame "F" owned by the form with form key "Main" gives "Main.F.E".
// Without a form, the owner chain is followed to its end.
QString TCustomPropSave::GetKey(QObject *Comp) const
{
    if (!Comp || Comp->objectName().isEmpty())
        return QString();
    const QString formKey = FPropSaveMain ? FPropSaveMain->GetFormKey() : QString();
    if (OnGetKeyString) {
        QString key = formKey;
        OnGetKeyString(Comp, key);
        return key;
    }
    const QObject *form = FPropSaveMain ? FPropSaveMain->OwnForm() : nullptr;
    QStringList parts { Comp->objectName() };
    for (QObject *o = ComponentOwner(Comp); o && o != form; o = ComponentOwner(o))
        parts.prepend(o->objectName());
    return formKey + QLatin1Char('.') + parts.join(QLatin1Char('.'));
}

// Components are searched under the form saver's parent; without a form saver every line finds
// nothing.
void TCustomPropSave::ProcComps(TPropSaveAction psAction)
{
    if (Disable)
        return;
    QObject *owner = FPropSaveMain ? FPropSaveMain->parent() : nullptr;
    // One lookup index is shared by all lines of the list.
    OwnedComponentIndex owned;
    for (const QString &line : Components) {
        QString name = line;
        const bool procChild = name.endsWith(QLatin1String(".*"));
        if (procChild)
            name.chop(2);
        QObject *comp = owner;
        // Each pass looks up the leading name of the path under the component found so far. The
        // last name is looked up after the loop, and a missing owner stops the walk with null.
        while (comp && name.contains(QLatin1Char('.')))
            comp = owned.find(comp, CutToken(name, QStringLiteral("."), false));
        if (comp)
            comp = owned.find(comp, name);
        // A line without ".*" must name a component; a ".*" line naming nothing is skipped without
        // error.
        if (!comp && !procChild) {
            throw EAssertionFailed(
                assertionText(QStringLiteral("CustomPropSave: component \"%1\" not found."), line,
                    componentNotFoundLine));
        }
        if (comp)
            ProcComp(psAction, comp, procChild);
        else if (owner && name.toUpper() == owner->objectName().toUpper())
            ProcComp(psAction, owner, procChild);
    }
    // Called only when no line threw.
    if (OnProcComponents)
        OnProcComponents(this, psAction);
}

// Unnamed components are skipped silently, because they have no key.
void TCustomPropSave::ProcComp(TPropSaveAction psAction, QObject *Comp, bool ProcChild)
{
    if (!Comp || Comp->objectName().isEmpty())
        return;
    // Only explicitly listed components are checked. Children reached through ".*" that the saver
    // cannot keep pass to DoProcComp, which ignores them.
    if (!ProcChild && !CanSave(Comp)) {
        throw EAssertionFailed(
            assertionText(QStringLiteral("CustomPropSave: cannot save component \"%1\"."),
                Comp->objectName(), cannotSaveLine));
    }
    TPropSaveFile *file = FPropSaveMain ? FPropSaveMain->PropSaveFile() : nullptr;
    if (!file)
        return;
    const QString key = GetKey(Comp);
    // A save leaves exactly the keys it writes.
    if (psAction != TPropSaveAction::psaRead)
        file->EraseSection(SectionOf(key));
    DoProcComp(psAction, file, key, Comp);
    // Each placed child is processed with ProcChild set, so it gets its own key and section, and
    // its children are reached in turn.
    if (ProcChild && Comp->isWidgetType()) {
        for (QWidget *child : PlacedControls(static_cast<QWidget *>(Comp)))
            ProcComp(psAction, child, true);
    }
}

// A std::exception thrown while building the key (e.g. by OnGetKeyString) or while reaching the
// document gives false instead of propagating.
bool TCustomPropSave::PropsIsStored(QObject *Comp) const
{
    try {
        TPropSaveFile *file = FPropSaveMain ? FPropSaveMain->PropSaveFile() : nullptr;
        return file && file->SectionExists(SectionOf(GetKey(Comp)));
    } catch (const std::exception &) {
        return false;
    }
}

// ---- Positions -----------------------------------------------------------------

TRect LimitBounds(TRect r, const TLimitRect &limit)
{
    // For one axis, the rectangle is first moved left/up so its far edge fits. The near edge is
    // then clamped, and the far edge cut to the limit; the minimum size is applied last and wins
    // even past the limit. Limit 0..100: 80..130 becomes 50..100 (size kept), and -20..150 becomes
    // 0..100. Limit 0..20 with minimum 30: 5..15 becomes 5..35.
    const auto limitAxis = [&](int &low, int &high, int limitLow, int limitHigh) {
        const int size = high - low;
        if (limitHigh - size < low)
            low = limitHigh - size;
        if (limitLow > low)
            low = limitLow;
        if (limitHigh < high)
            high = limitHigh;
        if (limit.MinWidthHeight + low > high)
            high = low + limit.MinWidthHeight;
    };
    limitAxis(r.Left, r.Right, limit.Left, limit.Right);
    limitAxis(r.Top, r.Bottom, limit.Top, limit.Bottom);
    return r;
}

TPositionPropSave::TPositionPropSave(QObject *owner)
    : TCustomPropSave(owner)
{
}

bool TPositionPropSave::CanSave(QObject *Comp) const
{
    // Any widget has bounds to keep, so every widget can be saved.
    return Comp && Comp->isWidgetType();
}

QString TPositionPropSave::SectionOf(const QString &key) const
{
    return key + QStringLiteral("_XY");
}

void TPositionPropSave::DoProcComp(
    TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key, QObject *Comp)
{
    auto *control = qobject_cast<QWidget *>(Comp);
    if (!control)
        return;
    const QString section = SectionOf(Key);
    static const QString names[] = { QStringLiteral("Left"), QStringLiteral("Right"),
        QStringLiteral("Top"), QStringLiteral("Bottom") };
    // The control's present bounds are the defaults for edges that are not stored.
    TRect r = ControlBounds(control);
    int *const edges[] = { &r.Left, &r.Right, &r.Top, &r.Bottom };
    switch (psAction) {
    case TPropSaveAction::psaRead:
        // Every edge is read before the optional clamp, and the bounds are set once, so the clamp
        // sees the whole stored rectangle.
        for (int i = 0; i < 4; ++i)
            *edges[i] = PSFile->ReadInteger(section, names[i], *edges[i]);
        if (LimitToRect)
            r = LimitBounds(r, LimitRect);
        SetControlBounds(control, r);
        break;
    case TPropSaveAction::psaSave:
        for (int i = 0; i < 4; ++i)
            PSFile->WriteInteger(section, names[i], *edges[i]);
        break;
    case TPropSaveAction::psaDelete:
        for (const QString &name : names)
            PSFile->DeleteKey(section, name);
        break;
    }
}

// ---- Values --------------------------------------------------------------------

bool TStdCtrlPropSave::CanSave(QObject *Comp) const
{
    return controlValueOf(Comp) != nullptr;
}

void TStdCtrlPropSave::DoProcComp(
    TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key, QObject *Comp)
{
    // An unknown kind reaches here only as a ".*" child, since listed components were refused by
    // CanSave.
    const TControlValue *kind = controlValueOf(Comp);
    if (!kind)
        return;
    // Kinds with several keys run their own routine; a single value goes through processValue,
    // with the component's key as section and the kind's ident as key.
    if (kind->process) {
        kind->process(psAction, PSFile, Key, Comp);
        return;
    }
    processValue(
        psAction, PSFile, Key, QString::fromLatin1(kind->ident), [&] { return kind->read(Comp); },
        [&](const QVariant &v) { kind->write(Comp, v); });
}
