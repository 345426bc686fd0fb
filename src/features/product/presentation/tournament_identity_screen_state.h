#pragma once

#include "core/async/load_state.h"
#include "core/format/ordered_json.h"
#include "features/product/presentation/legal_documents_source.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>


// The state of the page "Имя, фамилия и город в турнирах": what a tournament would publish about
// the player, and the one decision to confirm or withdraw it. The decision body is kept until the
// server takes it, so a retry repeats its request id.
class TournamentIdentityScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(LegalDocumentsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(View view READ view NOTIFY changed)
    // The one sentence of the views other than Form.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString identityLine READ identityLine NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString onceText READ onceText CONSTANT)
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY changed)
    Q_PROPERTY(QString confirmedText READ confirmedText CONSTANT)
    Q_PROPERTY(bool ticked READ ticked NOTIFY changed)
    Q_PROPERTY(bool boxEnabled READ boxEnabled NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)

public:
    // What the page shows: the spinner, the failure panel, one sentence, or the form.
    enum class View { Loading, Failed, Unavailable, ParentRequired, NoSnapshot, Form };
    Q_ENUM(View)

    explicit TournamentIdentityScreenState(QObject *parent = nullptr);

    // The sentence after a refused decision: its server code, or nothing for any other failure.
    static QString failureSentence(const std::optional<QString> &code);

    LegalDocumentsSource *source() const { return m_source; }
    void setSource(LegalDocumentsSource *source);
    View view() const;
    QString notice() const;
    QString identityLine() const;
    QString explanation() const;
    QString onceText() const;
    bool confirmed() const;
    QString confirmedText() const;
    bool ticked() const { return m_ticked; }
    bool boxEnabled() const { return !m_busy && !m_keptBody; }
    QString message() const { return m_message; }
    bool busy() const { return m_busy; }
    QString buttonText() const;
    bool buttonEnabled() const;

    void classBegin() override {}
    void componentComplete() override { start(); }
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void setTicked(bool ticked);
    Q_INVOKABLE void press();
    QCoro::Task<void> decide();

Q_SIGNALS:
    void sourceChanged();
    void changed();

private:
    void load();

    QPointer<LegalDocumentsSource> m_source;
    bool m_started = false;
    QJsonObject data() const { return m_load->value().toJsonObject(); }

    LoadState *m_load;
    bool m_ticked = false;
    bool m_busy = false;
    QString m_message;
    std::optional<OrderedJsonObject> m_keptBody;
};
