/*
 * Returns item n through the engine, keyed by object name and number with its design text, or
 * untranslated when no engine is set.
 */
#include "designedlexicon.h"

#include "langmanengine.h"

TDesignedLexicon::TDesignedLexicon(TLangManEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

QString TDesignedLexicon::item(int n) const
{
    if (n < 0 || n >= m_items.size() || m_items.at(n).isEmpty())
        return QString();
    if (!m_engine)
        return m_items.at(n);
    return m_engine->lexiconText(objectName(), n, m_items.at(n));
}
