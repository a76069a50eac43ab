#pragma once

#include "vcomponent.h"

#include <QList>
#include <QStatusBar>

class QLabel;

// A status bar with panels (a text in a cell of a given width each) or, in
// simple mode, one text across the whole bar.
class TvStatusBar : public QStatusBar, public TvComponent
{
    Q_OBJECT
public:
    explicit TvStatusBar(QWidget *owner = nullptr);

    // The product of every scale factor applied since construction.
    double ScaleRatio() const { return FScaleRatio; }
    // Scaling by M/D: Qt scales the bar itself with the screen; the ratio
    // follows and every panel's width becomes MulDiv(width, M, D). A factor
    // that is not positive is no scaling and is ignored.
    virtual void ChangeScale(int M, int D, bool isDpiChange);

    int PanelCount() const { return int(m_panels.size()); }
    int AddPanel(int width, const QString &text = QString());
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

    bool SimplePanel() const { return m_simplePanel; }
    void SetSimplePanel(bool value);
    QString SimpleText() const;
    void SetSimpleText(const QString &text);

protected:
    // The texts write in the bar's font, also under a style sheet, which
    // does not pass a changed font on to controls it has polished.
    void changeEvent(QEvent *event) override;

    // Descendants reach the ratio under this name, apart from the scheme of
    // the bar's private members.
    double FScaleRatio = 1.0;

private:
    QLabel *m_simple;
    QList<QLabel *> m_panels;
    bool m_simplePanel = false;
};
