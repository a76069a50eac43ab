#include "langflagscombo.h"

#include "combobox.h"
#include "langmanengine.h"

#include <QPixmap>

TLangFlagsCombo::TLangFlagsCombo(TLangManEngine *engine, QWidget *parent)
    : QComboBox(parent)
    , m_engine(engine)
{
    // Setting the size makes the popup list at once; a style whose own
    // small icons have the flags' size needs no setting, and the list is
    // made when it first opens.
    const QSize flagSize(16, 16);
    if (iconSize() != flagSize)
        setIconSize(flagSize);
    fill();
    connect(this, &QComboBox::currentIndexChanged, this, &TLangFlagsCombo::choose);
    if (m_engine) {
        connect(m_engine, &TLangManEngine::languageChanged, this, &TLangFlagsCombo::showCurrent);
        connect(m_engine, &TLangManEngine::languagesChanged, this, &TLangFlagsCombo::fill);
    }
}

void TLangFlagsCombo::fill()
{
    m_filling = true;
    clear();
    if (m_engine) {
        const QList<TLanguageInfo> languages = m_engine->languages();
        for (const TLanguageInfo &language : languages)
            addItem(QIcon(QPixmap::fromImage(language.flag)), language.name, language.name);
    }
    m_filling = false;
    showCurrent();
}

void TLangFlagsCombo::showCurrent()
{
    if (!m_engine)
        return;
    const int index = findData(m_engine->currentLanguage());
    if (index < 0 || index == currentIndex())
        return;
    m_filling = true;
    setCurrentIndex(index);
    m_filling = false;
}

void TLangFlagsCombo::choose(int index)
{
    if (m_filling || !m_engine || index < 0)
        return;
    m_engine->setCurrentLanguage(itemData(index).toString());
}

void TLangFlagsCombo::showPopup()
{
    platform::giveListTheBoxFont(this);
    QComboBox::showPopup();
}
