#include "VimoCompGlobalCfg.h"

TVimoCompConfig GlobalCfg;

void TVimoCompConfig::DoVimoCompGeneralEvent(
    QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value) const
{
    if (Global_OnVimoCompGeneralEvent)
        Global_OnVimoCompGeneralEvent(sender, eventId, param1, param2, value);
}

void TVimoCompConfig::DoVimoCompGeneralEventSimple(QObject *sender, int eventId) const
{
    // The handler may write into the value; nobody reads it back here.
    QVariant value = QVariant::fromValue<quint8>(0);
    DoVimoCompGeneralEvent(sender, eventId, nullptr, nullptr, value);
}
