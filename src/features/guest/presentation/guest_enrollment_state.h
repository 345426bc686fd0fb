#pragma once

#include "features/guest/presentation/guest_page_state.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The guest enrolment form for one tournament: the public name and an optional promo code.
// Joining comes back as the guest stored for this tournament when there is one, else makes a new
// guest session with the name as typed, enrols, and replaces the form by the guest lobby.
class GuestEnrollmentState : public GuestPageState {
    Q_OBJECT
    QML_ELEMENT
    // The catalogue entry.
    Q_PROPERTY(QVariantMap tournament READ tournament WRITE setTournament NOTIFY inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString promoCode READ promoCode WRITE setPromoCode NOTIFY inputsChanged)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(QString nameCounter READ nameCounter NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)

public:
    static constexpr int nameMaximum = 40;

    enum class Refusal { NameTooShort, NotEnrolled };
    Q_ENUM(Refusal)
    static QString sentence(Refusal refusal);
    // Fewer than two characters once trimmed.
    static bool nameTooShort(const QString &name);

    explicit GuestEnrollmentState(QObject *parent = nullptr);

    QVariantMap tournament() const { return m_tournament.toVariantMap(); }
    void setTournament(const QVariantMap &tournament);
    QString name() const { return m_name; }
    // Keeps at most 40 characters.
    void setName(const QString &name);
    QString promoCode() const { return m_promoCode; }
    void setPromoCode(const QString &code);
    int nameLimit() const { return nameMaximum; }
    QString nameCounter() const;
    QString title() const;
    bool busy() const { return m_busy; }
    QString message() const { return m_message; }
    QString buttonText() const;

    // "Участвовать". Never fails; the outcome is the message or the lobby in the form's place.
    QCoro::Task<void> press();
    Q_INVOKABLE void join();

Q_SIGNALS:
    void changed();

private:
    void setInput(QString &field, const QString &value);
    void refuse(Refusal refusal);

    QJsonObject m_tournament;
    QString m_name;
    QString m_promoCode;
    bool m_busy = false;
    QString m_message;
};
