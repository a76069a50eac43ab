#pragma once

// Translates one top-level form: on Initialize it records the design texts of the form's
// named controls and applies the engine's current language; afterwards it re-applies
// them whenever the language changes.
//
// What it translates, keyed "<object name>.Caption" or "<object name>.Hint" in the
// form's section of a language file: the form's own title, QLabel and QAbstractButton
// texts, QGroupBox titles, QAction texts (menu items), tab captions of a QTabWidget
// (keyed by the page widget) and widget tool tips.
//
// A label or button marked as auto-sized (platform::setAutoSize) takes its new text's
// size at every switch.
//
// Texts that the program sets while it runs are left alone: only controls whose text is
// not empty at Initialize are recorded, and a control's text is replaced only while it
// still shows the text the client gave it last, so a value label, a button that the
// program relabelled or a status text is never overwritten by a language switch.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTabWidget;
class QWidget;
class TLangManEngine;

class TLangManClient : public QObject
{
    Q_OBJECT

public:
    // The client belongs to the form and goes with it.
    TLangManClient(TLangManEngine *engine, QWidget *form);

    TLangManEngine *engine() const { return m_engine; }
    QWidget *form() const { return m_form; }

    // Records the design texts (the first call only) and applies the current language.
    void Initialize();
    bool isInitialized() const { return m_initialized; }

    // Applies the current language to the recorded controls.
    void translate();

private:
    enum class Kind {
        WindowTitle,
        LabelText,
        ButtonText,
        GroupTitle,
        ActionText,
        TabText,
        ToolTip
    };

    struct Entry
    {
        QPointer<QObject> object;
        QPointer<QTabWidget> tabs; // for a tab caption: the tab widget holding the page
        Kind kind;
        QString key;
        QString designText;
        QString lastApplied;
    };

    void record();
    void recordUnder(QObject *root);
    void add(QObject *object, Kind kind, const QString &property, const QString &text,
        QTabWidget *tabs = nullptr);
    static QString current(const Entry &entry);
    static void set(const Entry &entry, const QString &text);

    TLangManEngine *m_engine;
    QPointer<QWidget> m_form;
    QString m_formName;
    QList<Entry> m_entries;
    bool m_initialized = false;
};
