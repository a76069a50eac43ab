#pragma once

// The kit's configuration record: defaults and hooks that every kit component
// and routine reads at the moment it runs, and the kit-wide general event.

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// Ids of the general event.
constexpr int VCGE_ComponentCreated = 1101;
constexpr int VCGE_ComponentLoaded = 1102;
constexpr int VCGE_DialogShow = 1001;
constexpr int VCGE_DialogActivate = 1002;
constexpr int VCGE_DialogClose = 1009;

using TVimoCompGeneralEvent = std::function<void(
    QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value)>;

struct TVimoCompConfig
{
    TVimoCompGeneralEvent Global_OnVimoCompGeneralEvent;

    void DoVimoCompGeneralEvent(
        QObject *sender, int eventId, QObject *param1, QObject *param2, QVariant &value) const;
    void DoVimoCompGeneralEventSimple(QObject *sender, int eventId) const;
};

extern TVimoCompConfig GlobalCfg;
