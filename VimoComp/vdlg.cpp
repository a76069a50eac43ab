/*
 * Builds the kit's modal message and input dialogs on one QDialog form, TvDlgForm, which carries
 * four hidden kind pictures and an image list of button glyphs. AddButton makes buttons that end
 * the dialog with their modal result, and the form turns Escape and the title-bar close into the
 * cancel button's click or mrCancel. ShowMessageDlg walks its lines in order, turning prefix codes
 * into fonts, titles and button captions and stacking labels down the form, then lays the button
 * row out beneath them from the button-set tables. The caption tables are empty strings until
 * InitDlgCaptions fills them, and FreeDlgCaptions empties them again. Each dialog call owns its
 * form through DlgForm, which survives the form being freed by its owner while it runs.
 */
#include "vdlg.h"

#include "VimoCompGlobalCfg.h"
#include "seams.h"
#include "trim.h"
#include "vHTMLLabel.h"
#include "vdlgglyphs.h"
#include "vimagelist.h"
#include "vstring.h"
#include "vtool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <limits>

namespace {

// The label is sized exactly to the image and starts hidden; ShowMessageDlg moves and shows only
// the one picture for the dialog's kind.
QLabel *pictureLabel(QWidget *form, const QImage &image, const char *name)
{
    auto *label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedSize(image.size());
    label->hide();
    return label;
}

} // namespace

// ---- the form

TvDlgForm::TvDlgForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("vDlgForm"));
    FimgI = pictureLabel(this, DlgKindPicture(0), "imgI");
    FimgW = pictureLabel(this, DlgKindPicture(1), "imgW");
    FimgQ = pictureLabel(this, DlgKindPicture(2), "imgQ");
    FimgE = pictureLabel(this, DlgKindPicture(3), "imgE");
    // Every DlgButtonGlyph goes in at 24 by 24 and 32 bits, so a glyph number in AddButton and in
    // the ButtonImage table is an index into this list.
    FImgDlgBtn = new TImageList(this);
    FImgDlgBtn->setObjectName(QStringLiteral("ImgDlgBtn"));
    FImgDlgBtn->SetColorDepth(TColorDepth::cd32Bit);
    FImgDlgBtn->SetSize(24, 24);
    for (int i = 0; i < DlgButtonGlyphCount; ++i)
        FImgDlgBtn->Add(TBitmap(DlgButtonGlyph(i)));
    // Only a starting size: showModal fixes the form to the client size each dialog has laid out.
    resize(295, 89);
}

TvDlgForm::~TvDlgForm()
{
    hide();
}

// The flags are rebuilt from scratch each call, so the title stays and only the close button
// changes; FClosable is what closeEvent checks.
void TvDlgForm::SetCloseButtonShown(bool shown)
{
    FClosable = shown;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (shown)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

namespace {

// A button whose caption may wrap at words onto more lines; its glyph sits
// 4 pixels from the left edge and the caption is centred in the rest.
class TDlgButton : public QPushButton
{
public:
    TDlgButton(const QString &caption, bool wordWrap, QWidget *parent)
        : QPushButton(caption, parent)
        , m_wordWrap(wordWrap)
    {
    }

protected:
    // Without word wrap the style paints the button as usual; with it the bevel, glyph, caption
    // and focus frame are each drawn here by hand.
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_wordWrap) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // Text and icon are cleared from the option so the style draws only the bevel; the
        // caption, kept aside, is drawn wrapped below.
        option.text.clear();
        option.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, option);
        QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (!icon().isNull()) {
            const QSize size = iconSize();
            const QRect glyph(
                QPoint(area.left() + 4, area.top() + (area.height() - size.height()) / 2), size);
            icon().paint(&p, glyph, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            // The caption area then starts 4 pixels right of the glyph: with a 24-pixel glyph at
            // left + 4 the text is centred from left + 32 onwards.
            area.setLeft(glyph.right() + 1 + 4);
        }
        p.setPen(palette().color(QPalette::ButtonText));
        // TextShowMnemonic keeps an ampersand in the caption working as an accelerator mark
        // instead of printing it.
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    bool m_wordWrap;
};

} // namespace

// The modal result is kept both as the "ModalResult" property and in the click handler, which
// calls done so that exec returns it; a negative glyph leaves the button without an icon.
QPushButton *TvDlgForm::AddButton(const QString &caption, int modalResult, int glyph, bool wordWrap)
{
    auto *button = new TDlgButton(caption, wordWrap, this);
    button->setProperty("ModalResult", modalResult);
    if (glyph >= 0) {
        button->setIcon(QIcon(FImgDlgBtn->Pixmap(glyph)));
        button->setIconSize(QSize(FImgDlgBtn->Width(), FImgDlgBtn->Height()));
    }
    connect(button, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
    return button;
}

// Escape lands here: with a cancel button set, the dialog ends with that button's own result;
// without one, Escape does nothing and the dialog stays open.
void TvDlgForm::reject()
{
    if (FCancel)
        FCancel->click();
}

// The title-bar close is refused unless the close button is shown, and when accepted it always
// ends with mrCancel, whatever the button set's cancel button returns.
void TvDlgForm::closeEvent(QCloseEvent *event)
{
    if (!FClosable) {
        event->ignore();
        return;
    }
    event->accept();
    done(mrCancel);
}

// ---- tables

std::array<QString, 5> DlgCaptions;
// Rows are button sets. Rows 4 and 5 stay empty, so their buttons show only captions given by @1
// to @3 lines; ButtonImage uses -1 for no glyph.
std::array<std::array<QString, 3>, 6> ButtonCaption;
const std::array<int, 6> ButtonCount = { 1, 2, 2, 3, 2, 3 };
const std::array<std::array<int, 3>, 6> ButtonImage = { {
    { 0, -1, -1 },
    { 0, 1, -1 },
    { 0, 2, -1 },
    { 0, 2, 1 },
    { -1, -1, -1 },
    { -1, -1, -1 },
} };

namespace {

struct ButtonRoles
{
    std::array<int, 3> results;
    // Both this and cancelButton are 1-based button positions, with 0 meaning none.
    int defaultButton; // 1-based, 0 for none
    int cancelButton;
    bool closable;
};

// Set 2 (Yes, No) has no default, no cancel and no close button, so Escape and the title bar
// cannot end it; set 3 makes its third button, Cancel, the Escape button.
constexpr std::array<ButtonRoles, 6> buttonRoles = { {
    { { mrOk, 0, 0 }, 1, 1, true },
    { { mrOk, mrCancel, 0 }, 1, 2, true },
    { { mrYes, mrNo, 0 }, 0, 0, false },
    { { mrYes, mrNo, mrCancel }, 0, 3, true },
    { { mrYes, mrNo, 0 }, 0, 0, false },
    { { mrYes, mrNo, mrCancel }, 0, 3, true },
} };

} // namespace

// Index 0 of DlgCaptions stays empty, so a dialog of kind dkNone gets an empty title unless a ^C
// line sets one.
void InitDlgCaptions()
{
    using namespace vstring;
    DlgCaptions = { QString(), LoadKitStr(sCaptionInformation), LoadKitStr(sCaptionQuestion),
        LoadKitStr(sCaptionWarning), LoadKitStr(sCaptionError) };
    const QString ok = LoadKitStr(sButtonOk);
    const QString yes = LoadKitStr(sButtonYes);
    const QString no = LoadKitStr(sButtonNo);
    const QString cancel = LoadKitStr(sButtonCancel);
    ButtonCaption = { {
        { ok, QString(), QString() },
        { ok, cancel, QString() },
        { yes, no, QString() },
        { yes, no, cancel },
        {},
        {},
    } };
}

void FreeDlgCaptions()
{
    DlgCaptions = {};
    ButtonCaption = {};
}

// ---- layout and codes

TDlgButtonRow DlgButtonRow(int clientWidth, int count, bool wide)
{
    // Buttons are 100 wide, or with wide set share clientWidth less 50; the rest is split into
    // count + 1 equal gaps inside 10-pixel margins.
    TDlgButtonRow row;
    // A zero or negative count gives width 0 and no positions.
    if (count <= 0) {
        row.Width = 0;
        return row;
    }
    // For example clientWidth 400 and two narrow buttons: gap (400 - 20 - 200) / 3 = 60, so lefts
    // 70 and 230.
    row.Width = wide ? (clientWidth - 50) / count : 100;
    const int gap = (clientWidth - 20 - count * row.Width) / (count + 1);
    for (int i = 1; i <= count; ++i)
        row.Lefts.append(gap * i + 10 + (i - 1) * row.Width);
    return row;
}

// With skipCode the leading two-character @n code goes first; then each leading ^ pair is
// consumed, unknown letters silently, so "^B^LTitle" yields "Title" in bold two points larger.
QString ApplyDlgPrefixCodes(QFont &font, bool skipCode, QString text)
{
    if (skipCode)
        text.remove(0, 2);
    while (text.size() >= 2 && text[0] == QLatin1Char('^')) {
        switch (text[1].unicode()) {
        case 'B':
            font.setBold(true);
            break;
        case 'I':
            font.setItalic(true);
            break;
        case 'U':
            font.setUnderline(true);
            break;
        case 'L':
            AddFontSizePoints(font, 2);
            break;
        case 'X':
            AddFontSizePoints(font, 4);
            break;
        default:
            break;
        }
        text.remove(0, 2);
    }
    return platform::Trim(text);
}

// Accepts leading characters up to the space, one sign, then $ or 0x for hex, and digits only:
// trailing spaces fail. "$FF" gives 255.
bool StrToIntChecked(const QString &text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] <= QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
        // Only ASCII digits are allowed in decimal, since isDigit also accepts other scripts'
        // digits.
        const bool digit = base == 10 ? c.isDigit() && c.unicode() < 128
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!digit)
            return false;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    // The negative limit is 2147483648, so "-2147483648" is accepted while "2147483648" fails; a
    // magnitude too big for toULongLong fails there.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    if (magnitude > static_cast<qulonglong>(limit))
        return false;
    value = static_cast<int>(
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
    return true;
}

// ---- dialogs

namespace {

// The form of one dialog call, freed when the call returns, unless its
// owner freed it while it ran: then it is gone and nothing of it is touched.
class DlgForm
{
public:
    // The form's parent is DlgOwnerForm as a widget, or none when that is not a widget; the
    // configured point size replaces the font's only when above zero.
    DlgForm()
        : m_form(new TvDlgForm(qobject_cast<QWidget *>(DlgOwnerForm())))
    {
        QFont font(GlobalCfg.vDBToolCfg.vDlg_DefaultFont);
        if (GlobalCfg.vDBToolCfg.vDlg_DefaultSize > 0)
            font.setPointSize(GlobalCfg.vDBToolCfg.vDlg_DefaultSize);
        SetDlgFontHeight(font);
        m_form->setFont(font);
    }
    // A QPointer cleared by the owner freeing the form makes this delete of null do nothing.
    ~DlgForm() { delete m_form.data(); }
    DlgForm(const DlgForm &) = delete;
    DlgForm &operator=(const DlgForm &) = delete;

    TvDlgForm *get() const { return m_form.data(); }
    TvDlgForm *operator->() const { return m_form.data(); }
    TvDlgForm &operator*() const { return *m_form; }

    // Runs the dialog modally; mrCancel when it was freed meanwhile.
    int showModal(int clientWidth, int clientHeight)
    {
        m_form->setFixedSize(clientWidth, clientHeight);
        const TCursor old = CursorDefault();
        // The cursor is set to the default for the dialog's run and restored afterwards.
        const int result = platform::seams().execDialog(m_form.data());
        SetScreenCursor(old);
        // A form destroyed during the run leaves m_form null, so the result is mrCancel instead of
        // whatever exec returned.
        return m_form ? result : mrCancel;
    }

private:
    QPointer<TvDlgForm> m_form;
};

QLabel *kindPicture(TvDlgForm &form, int kind)
{
    switch (kind) {
    case dkInformation:
        return form.imgI();
    case dkQuestion:
        return form.imgQ();
    case dkWarning:
        return form.imgW();
    case dkError:
        return form.imgE();
    default:
        return nullptr;
    }
}

TvHTMLLabel *newLineLabel(TvDlgForm &form, int x, int y, int width, bool wordWrap)
{
    auto *label = new TvHTMLLabel(&form);
    label->SetWordWrap(wordWrap);
    label->move(x, y);
    label->SetWidth(width);
    label->OnAnchorClick = GlobalCfg.vDBToolCfg.vDlg_AnchorClick;
    return label;
}

// With no primary screen the right edge is the int maximum, so no label width is ever clamped.
int desktopRight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::numeric_limits<int>::max();
    const QRect desktop = screen->virtualGeometry();
    return desktop.x() + desktop.width();
}

} // namespace

// Lines are handled in order: an int sets the help context, a TDlgLiteral is shown as it stands,
// strings and byte arrays may carry codes, and any other type is skipped. Returns the modal
// result.
int ShowMessageDlg(int kind, int buttonSet, const QVariantList &lines, bool wordWrap)
{
    // A kind or set the tables do not have shows no picture, or one Ok button.
    if (kind < 0 || kind > 4)
        kind = dkNone;
    if (buttonSet < 0 || buttonSet > 5)
        buttonSet = 0;

    DlgForm form;
    int clientWidth = ScaleByPPI(400);
    form->setWindowTitle(DlgCaptions[kind]);

    const int count = ButtonCount[buttonSet];
    QList<QPushButton *> buttons;
    const ButtonRoles &roles = buttonRoles[buttonSet];
    for (int i = 0; i < count; ++i)
        buttons.append(form->AddButton(
            ButtonCaption[buttonSet][i], roles.results[i], ButtonImage[buttonSet][i], true));

    int x = 10;
    int y = 10;
    if (QLabel *picture = kindPicture(*form, kind)) {
        picture->move(10, 10);
        picture->show();
        x = 10 + picture->width() + 10;
        y += 8;
    }

    const int screenRight = desktopRight();
    for (const QVariant &line : lines) {
        const int type = line.metaType().id();
        if (type == QMetaType::Int) {
            form->SetHelpContext(line.toInt());
            continue;
        }
        const bool literal = type == qMetaTypeId<TDlgLiteral>();
        if (!literal && type != QMetaType::QString && type != QMetaType::QByteArray)
            continue;

        TvHTMLLabel *label = nullptr;
        if (literal) {
            label = newLineLabel(*form, x, y, clientWidth - x - 10, wordWrap);
            label->SetLiteralText(line.value<TDlgLiteral>().Text);
        } else {
            // Three spaces keep left(2) and text[1] valid for short lines; the trims in the code
            // paths below strip them again.
            const QString text = line.toString() + QStringLiteral("   ");
            const QStringView code = QStringView(text).left(2);
            if (code == QLatin1String("^C")) {
                form->setWindowTitle(platform::Trim(text.mid(2)));
                continue;
            }
            if (code == QLatin1String("@1") || code == QLatin1String("@2")
                || code == QLatin1String("@3")) {
                // "@1" gives index 0; a number beyond the set's button count is dropped without
                // effect.
                const int index = text[1].digitValue() - 1;
                if (index < buttons.size()) {
                    QFont font = buttons[index]->font();
                    buttons[index]->setText(ApplyDlgPrefixCodes(font, true, text));
                    buttons[index]->setFont(font);
                }
                continue;
            }
            label = newLineLabel(*form, x, y, clientWidth - x - 10, wordWrap);
            QFont font = label->font();
            const QString caption = ApplyDlgPrefixCodes(font, false, text);
            label->setFont(font);
            label->SetCaption(caption);
        }
        // Each label adds its height plus 10 to y; a label wider than the screen's right edge is
        // narrowed, and the client widens to fit any label still too wide.
        y += label->Height() + 10;
        if (label->Width() > screenRight)
            label->SetWidth(screenRight - x - 20);
        if (clientWidth - x - 10 < label->Width())
            clientWidth = x + label->Width() + 10;
    }

    y += 10;
    // The buttons sit at least ScaleByPPI(60) down; sets 4 and 5 get the wide buttons.
    y = std::max(y, ScaleByPPI(60));
    const TDlgButtonRow row = DlgButtonRow(clientWidth, count, buttonSet >= 4);
    for (int i = 0; i < count; ++i) {
        buttons[i]->setGeometry(row.Lefts[i], y, row.Width, 38);
        buttons[i]->setDefault(roles.defaultButton == i + 1);
    }
    if (roles.cancelButton > 0)
        form->SetCancelButton(buttons[roles.cancelButton - 1]);
    form->SetCloseButtonShown(roles.closable);
    if (!buttons.isEmpty())
        buttons.first()->setFocus();
    // The height covers the 38-pixel button row and a 10-pixel margin below it.
    return form.showModal(clientWidth, y + 38 + 10);
}

int ShowErrorText(const QString &text, bool wordWrap)
{
    return ShowMessageDlg(dkError, 0, { text }, wordWrap);
}

int ShowErrorTitled(const QString &title, const QString &detail, bool wordWrap)
{
    // The title becomes a first, bold line above the detail.
    return ShowMessageDlg(dkError, 0, { QStringLiteral("^B") + title, detail }, wordWrap);
}

// Returns the modal result and writes value only on mrOk. Without items a line edit is used, where
// any non-null passwordChar switches on Qt's password echo; with items a combo box.
int InputDialog(const QString &caption, const QString &prompt, const QString &extraButton,
    QString &value, int clientWidth, QChar passwordChar, const QStringList *items, bool selectOnly)
{
    DlgForm form;
    int width = ScaleByPPI(clientWidth);
    form->setWindowTitle(caption);

    int y = 10;
    auto *label = newLineLabel(*form, 10, 10, width - 20, true);
    label->SetCaption(prompt);
    y += label->Height() + 10;
    if (width - 20 < label->Width())
        width = 10 + label->Width() + 10;
    // The third button sits at 250 and is 200 wide: the dialog keeps room
    // for all of it, or its caption would be cut off.
    if (!extraButton.isEmpty())
        width = std::max(width, 250 + 200 + 10);

    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QWidget *field;
    if (!items) {
        edit = new QLineEdit(form.get());
        if (!passwordChar.isNull())
            edit->setEchoMode(QLineEdit::Password);
        edit->setText(value);
        edit->selectAll();
        field = edit;
    } else {
        combo = new QComboBox(form.get());
        combo->setMaxVisibleItems(12);
        combo->addItems(*items);
        if (selectOnly) {
            // A value missing from items gives index -1: no item is chosen and currentText is then
            // empty.
            combo->setCurrentIndex(int(items->indexOf(value)));
        } else {
            combo->setEditable(true);
            combo->setEditText(value);
            combo->lineEdit()->selectAll();
        }
        field = combo;
    }
    const int fieldHeight = field->sizeHint().height();
    field->setGeometry(10, y, width - 20, fieldHeight);
    y += fieldHeight + 10;

    QPushButton *ok = form->AddButton(LoadKitStr(vstring::sButtonOk), mrOk, 0);
    ok->setGeometry(10, y, 100, 38);
    ok->setDefault(true);
    QPushButton *cancel = form->AddButton(LoadKitStr(vstring::sButtonCancel), mrCancel, 1);
    cancel->setGeometry(130, y, 100, 38);
    form->SetCancelButton(cancel);
    // The extra button ends the dialog with mrAll.
    if (!extraButton.isEmpty())
        form->AddButton(extraButton, mrAll, -1)->setGeometry(250, y, 200, 38);
    form->SetCloseButtonShown(true);
    field->setFocus();

    const int result = form.showModal(width, y + 38 + 10);
    if (result == mrOk) {
        if (edit)
            value = edit->text();
        else
            value = combo->currentText();
    }
    return result;
}

bool InputQueryList(const QString &caption, const QString &prompt, QString &value, int clientWidth,
    QChar passwordChar, const QStringList *items, bool selectOnly)
{
    return InputDialog(
               caption, prompt, QString(), value, clientWidth, passwordChar, items, selectOnly)
        == mrOk;
}

bool InputQueryEx(const QString &caption, const QString &prompt, QString &value, int clientWidth,
    QChar passwordChar)
{
    return InputQueryList(caption, prompt, value, clientWidth, passwordChar, nullptr, false);
}

// Loops until a number parses or the user cancels; after a bad entry the field shows the old value
// again, and value changes only on success.
bool InputQueryInt(const QString &caption, const QString &prompt, int &value)
{
    for (;;) {
        QString text = QString::number(value);
        if (!InputQueryEx(caption, prompt, text, 240, QChar()))
            return false;
        int number;
        if (StrToIntChecked(text, number)) {
            value = number;
            return true;
        }
        ShowErrorTitled(
            LoadKitStr(vstring::sParamError), LoadKitStr(vstring::sNumberFormatError), true);
    }
}

// Nothing is shown once the application has terminated; termination, when asked, happens only
// after the dialog closes.
void ShowExceptionDlg(const QString &title, const QString &message, bool terminate)
{
    platform::Seams &s = platform::seams();
    if (s.applicationTerminated())
        return;
    s.messageBeep();
    // The message comes from outside the kit (a file name, a system error):
    // it is shown as plain text, whatever it holds.
    const TDlgLiteral text { LoadKitStr(vstring::sErrorDescription) + QStringLiteral("\r\n")
        + message };
    QVariantList lines;
    if (!title.isEmpty())
        lines.append(QStringLiteral("^B") + title);
    lines.append(QVariant::fromValue(text));
    ShowMessageDlg(dkError, 0, lines, true);
    if (terminate)
        s.terminateApplication();
}

void ShowExceptionDlg(const QString &title, const std::exception &e, bool terminate)
{
    // The exception text is read as UTF-8.
    ShowExceptionDlg(title, QString::fromUtf8(e.what()), terminate);
}
