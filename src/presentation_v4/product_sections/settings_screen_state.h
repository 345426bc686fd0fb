#pragma once

#include "presentation_v4/product_sections/product_page_state.h"

#include <QVariantMap>

#include <QCoro/QCoroTask>

// "Настройки": the two display switches saved to the server and applied at once, and the request
// to delete the account, keyed once per page so that the server recognises a repeat.
class SettingsScreenState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    // The profile's "settings" map; the switches start from it.
    Q_PROPERTY(QVariantMap settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString saveText READ saveText NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    Q_PROPERTY(QString deletionKey READ deletionKey CONSTANT)
public:
    enum class Outcome { Saved, SaveFailed, DeletionAccepted, DeletionFailed };
    Q_ENUM(Outcome)

    explicit SettingsScreenState(QObject *parent = nullptr);

    static QString sentence(Outcome outcome);

    QVariantMap settings() const { return m_settings; }
    void setSettings(const QVariantMap &settings);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool on);
    bool saving() const { return m_saving; }
    QString saveText() const;
    bool deleting() const { return m_deleting; }
    QString deletionKey() const { return m_deletionKey; }

    // Never fail; the outcome is the snack bar.
    QCoro::Task<void> save();
    QCoro::Task<void> sendDeletion();
    Q_INVOKABLE void startSave() { save(); }
    // Whether the confirmation may open: not while a deletion request runs.
    Q_INVOKABLE bool mayAskDeletion() const { return !m_deleting; }
    // The confirmation said yes; checks again that no request started meanwhile.
    Q_INVOKABLE void confirmDeletion() { sendDeletion(); }
    // Back to the sign-in screen at once, also while a save runs.
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void settingsChanged();
    void changed();

private:
    QVariantMap m_settings;
    bool m_reducedMotion = false;
    bool m_highContrast = false;
    bool m_saving = false;
    bool m_deleting = false;
    const QString m_deletionKey;
};
