#pragma once

#include "core/format/ordered_json.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class AccessTokenProvider;
class ClockTimer;
class ProductRepository;

// The page "Мои данные": the tournament data (name, surname, city, birth date), the public look
// (avatar or own photo, full name or nickname, what the profile shows) and the save, which
// updates the profile and then uploads a pending photo with the request id it was given when it
// was picked, so a retried save repeats that id.
class R4EditProfileScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile makes the page's state with its clients and profile.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString surname READ surname WRITE setSurname NOTIFY inputsChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY inputsChanged)
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY inputsChanged)
    Q_PROPERTY(DisplayMode displayMode READ displayMode WRITE setDisplayMode NOTIFY inputsChanged)
    Q_PROPERTY(bool showLeague READ showLeague WRITE setShowLeague NOTIFY inputsChanged)
    Q_PROPERTY(bool showLevel READ showLevel WRITE setShowLevel NOTIFY inputsChanged)
    Q_PROPERTY(bool showBadges READ showBadges WRITE setShowBadges NOTIFY inputsChanged)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(int cityLimit READ cityLimit CONSTANT)
    Q_PROPERTY(int nicknameLimit READ nicknameLimit CONSTANT)

    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(bool hasPendingPhoto READ hasPendingPhoto NOTIFY changed)
    Q_PROPERTY(QImage pendingPhoto READ pendingPhoto NOTIFY changed)
    Q_PROPERTY(QString birthDateLabel READ birthDateLabel NOTIFY changed)
    Q_PROPERTY(bool birthLocked READ birthLocked NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool preparingPhoto READ preparingPhoto NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString saveText READ saveText NOTIFY changed)
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackTextChanged)
    // The page item, over whose window the sheets and the date picker open.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    enum class DisplayMode { FullName, Nickname };
    Q_ENUM(DisplayMode)

    static constexpr int nameMaxLength = 40;
    static constexpr int cityMaxLength = 120;
    static constexpr int nicknameMaxLength = 80;

    R4EditProfileScreenState(AccessTokenProvider *tokenProvider, std::shared_ptr<ProductRepository> product,
                             QJsonObject publicProfile, QJsonObject privateAccount, bool choosePhoto, bool adminLocked,
                             QObject *parent = nullptr);
    ~R4EditProfileScreenState() override;

    // Opens the editor over the current page with the profile answer (its "publicProfile",
    // "privateAccount" and "adminLocked") and resumes once the editor has closed.
    static QCoro::Task<void> open(AccessTokenProvider *tokenProvider, std::shared_ptr<ProductRepository> product,
                                  QJsonObject profile, bool choosePhoto);

    // The save's snack bar for a failure; afterUpdate: the profile update had gone through.
    static QString saveFailureText(std::exception_ptr failure, bool afterUpdate);
    // "07.05.2012", or "Не указана".
    static QString birthDateLabel(const std::optional<QDate> &date);
    // "2012-05-07": four-digit year, two-digit month and day.
    static QString birthDatePayload(const QDate &date);
    // The date picker's range and start: 1 January 1900, today, and the given date or 1 January
    // eighteen years back.
    static QDate firstBirthDate() { return QDate(1900, 1, 1); }
    static QDate lastBirthDate();
    static QDate initialPickerDate(const std::optional<QDate> &current);

    QString name() const { return m_name; }
    void setName(const QString &value);
    QString surname() const { return m_surname; }
    void setSurname(const QString &value);
    QString city() const { return m_city; }
    void setCity(const QString &value);
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &value);
    DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode mode);
    bool showLeague() const { return m_showLeague; }
    void setShowLeague(bool value);
    bool showLevel() const { return m_showLevel; }
    void setShowLevel(bool value);
    bool showBadges() const { return m_showBadges; }
    void setShowBadges(bool value);
    int nameLimit() const { return nameMaxLength; }
    int cityLimit() const { return cityMaxLength; }
    int nicknameLimit() const { return nicknameMaxLength; }

    QString avatar() const { return m_avatar; }
    bool hasPendingPhoto() const { return m_pendingPhoto.has_value(); }
    QImage pendingPhoto() const;
    const std::optional<QString> &pendingPhotoRequestId() const { return m_pendingPhotoRequestId; }
    std::optional<QDate> birthDate() const { return m_birthDate; }
    QString birthDateLabel() const { return birthDateLabel(m_birthDate); }
    bool birthLocked() const;
    bool saving() const { return m_saving; }
    bool preparingPhoto() const { return m_preparingPhoto; }
    bool busy() const { return m_saving || m_preparingPhoto; }
    QString saveText() const { return m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить"); }
    QString snackText() const { return m_snackText; }
    bool choosePhoto() const { return m_choosePhoto; }

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // The update body as it would be sent now, with this avatar key.
    OrderedJsonObject updateBody(const QString &avatarKey) const;

    // The page's actions; each does nothing while saving or preparing a photo.
    QCoro::Task<void> changePhoto();
    QCoro::Task<void> pickPhoto();
    QCoro::Task<void> save();
    Q_INVOKABLE void startChangePhoto() { changePhoto(); }
    Q_INVOKABLE void startSave() { save(); }
    // Opens the date picker unless the date is locked or a save runs.
    Q_INVOKABLE void openBirthDatePicker();
    // The page was shown: runs the photo change once when it was opened for it.
    Q_INVOKABLE void pageShown();
    // The page went away: nothing is applied or shown any more.
    Q_INVOKABLE void dismissed();
    // A date from the picker (ignored outside the picker's range or when locked).
    void setBirthDate(const QDate &date);
    // A catalogue avatar chosen in the picker: drops a pending photo.
    void chooseAvatar(const QString &key);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void snackTextChanged();
    void viewChanged();
    // A save went through: the page closes.
    void closeRequested();

private:
    bool isShown() const { return m_shown; }
    void setInput(QString &field, const QString &value, int limit);
    void setFlag(bool &field, bool value);
    void showSnack(const QString &text);
    QCoro::Task<void> pickBirthDate();

    AccessTokenProvider *m_tokenProvider;
    std::shared_ptr<ProductRepository> m_product;
    const QJsonObject m_privateAccount;
    const bool m_choosePhoto;
    const bool m_adminLocked;

    QString m_name;
    QString m_nickname;
    QString m_surname;
    QString m_city;
    QString m_avatar;
    DisplayMode m_displayMode = DisplayMode::FullName;
    bool m_showLeague = true;
    bool m_showLevel = true;
    bool m_showBadges = true;
    std::optional<QDate> m_birthDate;
    bool m_saving = false;
    bool m_preparingPhoto = false;
    bool m_birthDateSaved = false;
    std::optional<QByteArray> m_pendingPhoto;
    std::optional<QString> m_pendingPhotoRequestId;

    bool m_shown = true;
    bool m_photoOffered = false;
    QPointer<QQuickItem> m_view;
    QString m_snackText;
    std::unique_ptr<ClockTimer> m_snackTimer;
};
