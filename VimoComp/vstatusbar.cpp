/*
 * A QStatusBar that holds fixed-width label panels and one stretching label for simple mode.
 * SetSimplePanel shows one set and hides the other, and AddPanel gives each new panel the
 * visibility of the current mode. Panel indexes are positions in m_panels, and at() requires them
 * to be in range. ChangeScale folds each factor into FScaleRatio and rescales every panel's stored
 * width.
 */
#include "vstatusbar.h"

#include "arith.h"

#include <QEvent>
#include <QLabel>

#include <utility>

TvStatusBar::TvStatusBar(QWidget *owner)
    : QStatusBar(owner)
    , m_simple(new QLabel(this))
{
    // Stretch 1 lets the simple text span the bar; it stays hidden until simple mode is switched
    // on.
    addWidget(m_simple, 1);
    m_simple->hide();
}

void TvStatusBar::ChangeScale(int M, int D, bool isDpiChange)
{
    Q_UNUSED(isDpiChange);
    if (M <= 0 || D <= 0)
        return;
    // Computed in double: starting from 1.0, M=3 and D=2 give 1.5, and then M=2 and D=3 bring it
    // back to 1.0.
    FScaleRatio = M * FScaleRatio / D;
    for (int i = 0; i < PanelCount(); ++i)
        SetPanelWidth(i, platform::MulDiv(PanelWidth(i), M, D));
}

int TvStatusBar::AddPanel(int width, const QString &text)
{
    auto *panel = new QLabel(text, this);
    panel->setFont(font());
    panel->setFixedWidth(width);
    addWidget(panel);
    // A panel added while in simple mode starts hidden, and SetSimplePanel(false) shows it later.
    panel->setVisible(!m_simplePanel);
    m_panels.append(panel);
    return PanelCount() - 1;
}

void TvStatusBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_simple->setFont(font());
        for (QLabel *panel : std::as_const(m_panels))
            panel->setFont(font());
    }
    QStatusBar::changeEvent(event);
}

// setFixedWidth sets both the minimum and the maximum, so the maximum gives back the width last
// set.
int TvStatusBar::PanelWidth(int index) const
{
    // The stored width, whatever the layout made of the cell meanwhile.
    return m_panels.at(index)->maximumWidth();
}

void TvStatusBar::SetPanelWidth(int index, int width)
{
    m_panels.at(index)->setFixedWidth(width);
}

QString TvStatusBar::PanelText(int index) const
{
    return m_panels.at(index)->text();
}

void TvStatusBar::SetPanelText(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

void TvStatusBar::SetSimplePanel(bool value)
{
    m_simplePanel = value;
    m_simple->setVisible(value);
    for (QLabel *panel : std::as_const(m_panels))
        panel->setVisible(!value);
}

QString TvStatusBar::SimpleText() const
{
    return m_simple->text();
}

void TvStatusBar::SetSimpleText(const QString &text)
{
    m_simple->setText(text);
}
