#pragma once

// The kit's modal dialogs, each built at run time on one small form class
// (TvDlgForm), shown modally and freed before the routine returns: a message
// dialog assembled from lines, two error shortcuts, text, list and integer
// input dialogs and an exception dialog. Every text line is a tag label
// (TvHTMLLabel), so the kit's own lines may carry tags and links.
//
// Dialogs run through platform::seams().execDialog, so tests answer them
// without a user.

#include "vmodalresult.h"

#include <QDialog>
#include <QMetaType>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <exception>

class QPushButton;
class TImageList;
class TvHTMLLabel;
class QLabel;

// Dialog kinds: caption and picture.
enum TvDlgKind : int {
    dkNone = 0,
    dkInformation = 1,
    dkQuestion = 2,
    dkWarning = 3,
    dkError = 4,
};

// The form every kit dialog is built on: four 48 x 48 pictures (information,
// warning, question, error), hidden until a dialog places one, and the three
// 24 x 24 button glyphs (0 tick, 1 cross, 2 no-entry sign).
class TvDlgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TvDlgForm(QWidget *owner = nullptr);
    // Hidden first, which ends a modal run.
    ~TvDlgForm() override;

    QLabel *imgI() const { return FimgI; }
    QLabel *imgW() const { return FimgW; }
    QLabel *imgQ() const { return FimgQ; }
    QLabel *imgE() const { return FimgE; }
    TImageList *ImgDlgBtn() const { return FImgDlgBtn; }

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }

    // The button Esc presses; none: Esc does nothing.
    void SetCancelButton(QPushButton *button) { FCancel = button; }
    QPushButton *CancelButton() const { return FCancel; }
    // Whether the window has a close button; closing through it gives
    // mrCancel.
    void SetCloseButtonShown(bool shown);
    bool CloseButtonShown() const { return FClosable; }
    // A button that ends the dialog with the result; with word wrap its
    // caption breaks at words onto more lines where it is too wide.
    QPushButton *AddButton(
        const QString &caption, int modalResult, int glyph, bool wordWrap = false);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *FimgI;
    QLabel *FimgW;
    QLabel *FimgQ;
    QLabel *FimgE;
    TImageList *FImgDlgBtn;
    int FHelpContext = 0;
    QPushButton *FCancel = nullptr;
    bool FClosable = true;
};

// A message line shown exactly as it stands: no code, tag or parameter in it
// acts. For text from outside the program (file names, error messages).
struct TDlgLiteral
{
    QString Text;
};
Q_DECLARE_METATYPE(TDlgLiteral)

// The window captions of the kinds and the captions and glyphs of the
// button sets, filled from the kit's texts at start-up.
extern std::array<QString, 5> DlgCaptions;
extern std::array<std::array<QString, 3>, 6> ButtonCaption;
extern const std::array<int, 6> ButtonCount;
extern const std::array<std::array<int, 3>, 6> ButtonImage;
void InitDlgCaptions();
void FreeDlgCaptions();

// Where the buttons of a row go: a width each and their left edges.
struct TDlgButtonRow
{
    int Width;
    QList<int> Lefts;
};
// The row of count buttons in a client area of the width; wide buttons
// (sets 4 and 5) share the width less 50.
TDlgButtonRow DlgButtonRow(int clientWidth, int count, bool wide);

// Applies the style codes at the start of text to the font ("^B", "^I",
// "^U" bold, italic, underline; "^L" and "^X" 2 and 4 points larger; "^"
// with anything else nothing) and returns the rest, trimmed. skipCode drops
// the first two characters first (a button code "@1").
QString ApplyDlgPrefixCodes(QFont &font, bool skipCode, QString text);

// A message dialog of the kind (0..4) and button set (0..5) from lines: an
// int sets the help context; a text line "^C..." sets the caption, "@1" to
// "@3" a button's caption, any other text is a line of the dialog; a
// TDlgLiteral is a line shown as it stands; anything else is skipped.
int ShowMessageDlg(int kind, int buttonSet, const QVariantList &lines, bool wordWrap);
int ShowErrorText(const QString &text, bool wordWrap);
int ShowErrorTitled(const QString &title, const QString &detail, bool wordWrap);

// The number dialog: asks again after a text that is no number. True with
// the new value when confirmed, false (value unchanged) when cancelled.
bool InputQueryInt(const QString &caption, const QString &prompt, int &value);
bool InputQueryEx(const QString &caption, const QString &prompt, QString &value, int clientWidth,
    QChar passwordChar);
bool InputQueryList(const QString &caption, const QString &prompt, QString &value, int clientWidth,
    QChar passwordChar, const QStringList *items, bool selectOnly);
// The input dialog: prompt, an edit (or a combo box with items), Ok, Storno
// and, with a caption for it, a third button that returns mrAll. The value
// changes only on Ok.
int InputDialog(const QString &caption, const QString &prompt, const QString &extraButton,
    QString &value, int clientWidth, QChar passwordChar, const QStringList *items, bool selectOnly);

// Beeps and shows "Popis chyby:" and the message (as plain text) in an
// error dialog, titled when a title is given; then ends the application when
// asked to. Does nothing at all while the application is terminating.
void ShowExceptionDlg(const QString &title, const QString &message, bool terminate = false);
void ShowExceptionDlg(const QString &title, const std::exception &e, bool terminate = false);

// The 32-bit integer that the text spells: optional leading blanks and sign,
// then decimal digits, or hexadecimal ones after "$" or "0x".
bool StrToIntChecked(const QString &text, int &value);
