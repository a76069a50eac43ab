#pragma once

// The language chooser: one entry per language of the engine (the design language first),
// each with its flag. Choosing an entry switches the engine's language at once, and the
// combo follows when the language is switched elsewhere.

#include <QComboBox>

class TLangManEngine;

class TLangFlagsCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TLangFlagsCombo(TLangManEngine *engine, QWidget *parent = nullptr);

    TLangManEngine *engine() const { return m_engine; }

    void showPopup() override;

private:
    void fill();
    void showCurrent();
    void choose(int index);

    TLangManEngine *m_engine;
    bool m_filling = false;
};
