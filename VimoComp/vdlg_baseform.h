#pragma once

// TvDlgBaseForm: the base of the kit's dialogs that are designed as forms:
// a bottom bar with Ok and Cancel buttons with glyphs, two image lists of
// button glyphs, a form property saver, the kit's dialog font, and the kit's
// general events when the dialog is shown (1001), activated (1002) and
// closed (1009).

#include <QDialog>

class QFrame;
class QVBoxLayout;
class TvButton;
class TvImageListEx;

class TvDlgBaseForm : public QDialog
{
    Q_OBJECT
public:
    explicit TvDlgBaseForm(QWidget *owner = nullptr);

    TvImageListEx *ImgDlgEna = nullptr;
    TvImageListEx *ImgZoomEna = nullptr;
    QFrame *pBottom = nullptr;
    QFrame *pBottomRight = nullptr;
    TvButton *btOk = nullptr;
    TvButton *btCancel = nullptr;

    // The modal results of the buttons.
    static constexpr int mrOk = QDialog::Accepted;
    static constexpr int mrCancel = QDialog::Rejected;
    static constexpr int mrAbort = 3;

    // Ends the dialog with the result; the closing event (1009) comes first.
    void done(int result) override;

protected:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose();

    // The control that fills the area above the bottom bar.
    void SetClientControl(QWidget *control);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    // A button with a glyph of the list, placed in its parent.
    static TvButton *GlyphButton(QWidget *parent, const char *name, const QString &caption,
        TvImageListEx *glyphs, int glyph, const QRect &bounds);
    // Places a control in its parent at the designed position and size.
    static void place(QWidget *control, int left, int top, int width, int height);

private:
    QVBoxLayout *m_layout = nullptr;
};
