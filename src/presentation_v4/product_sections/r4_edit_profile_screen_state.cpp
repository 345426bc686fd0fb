/*
 * Holds an editable copy of the player's profile, lets QML change it and sends it to the server.
 * open() splits the profile answer, builds the state and pushes the page; the setters then change
 * local fields until save() turns them into one request body. The page's own waiting work runs as
 * coroutines that check a LateAnswerGuard after a wait before they touch members, since the state
 * may be gone by then. busy() keeps pickPhoto() and save() from running at once. A picked photo
 * stays in memory beside its request id for save() to upload, unless a catalogue avatar drops it.
 */
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"

#include "app/navigator.h"
#include "core/async/after_next_frame.h"
#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/media/avatar_photo.h"
#include "core/network/request_ids.h"
#include "design_system/arena_theme.h"
#include "design_system/popup_answer.h"
#include "features/auth/application/access_token_provider.h"
#include "features/product/data/product_failure.h"
#include "features/product/data/product_repository.h"
#include "platform/clock.h"
#include "platform/image_picker.h"
#include "presentation_v4/product_sections/profile_birth_date.h"

#include <QHash>
#include <QQmlEngine>
#include <QJsonValue>
#include <QQuickWindow>

namespace {

const QString defaultAvatar = QStringLiteral("avatar-neon-bird");
const QString nicknameMode = QStringLiteral("NICKNAME");
const QString photoFailure = QStringLiteral("Не удалось открыть фото. Выберите другой снимок или попробуйте позже.");

QUrl moduleFile(const char *path) { return QUrl(QStringLiteral("qrc:/Velmora/presentation_v4/product_sections/") + QLatin1String(path)); }

// Built outside the coroutines: GCC 12 cannot take QStringLiteral in a braced list there.
QVariantMap pickerProperties(const QString &currentKey) { return {{QStringLiteral("currentKey"), currentKey}}; }

QVariantMap datePickerProperties(const std::optional<QDate> &current)
{
    return {{QStringLiteral("firstDate"), R4EditProfileScreenState::birthDatePayload(R4EditProfileScreenState::firstBirthDate())},
            {QStringLiteral("lastDate"), R4EditProfileScreenState::birthDatePayload(R4EditProfileScreenState::lastBirthDate())},
            {QStringLiteral("initialDate"),
             R4EditProfileScreenState::birthDatePayload(R4EditProfileScreenState::initialPickerDate(current))}};
}

// Counts code points after trimming, so spaces cannot meet the minimum of 2 used below: "  Я "
// counts 1, and so does a single emoji that QString stores as two units.
int trimmedLength(const QString &text) { return int(text.trimmed().toUcs4().size()); }

} // namespace

R4EditProfileScreenState::R4EditProfileScreenState(AccessTokenProvider *tokenProvider,
                                                   std::shared_ptr<ProductRepository> product, QJsonObject publicProfile,
                                                   QJsonObject privateAccount, bool choosePhoto, bool adminLocked,
                                                   QObject *parent)
    : QObject(parent),
      m_tokenProvider(tokenProvider),
      m_product(std::move(product)),
      m_privateAccount(std::move(privateAccount)),
      m_choosePhoto(choosePhoto),
      m_adminLocked(adminLocked)
{
    m_name = JsonRead::string(publicProfile, QStringLiteral("firstName"));
    const bool nicknameShown = JsonRead::string(publicProfile, QStringLiteral("displayMode")) == nicknameMode;
    // A stored nickname wins. Without one, displayName serves as the nickname only in nickname
    // mode, and not when it is the general word "Участник", so the field then starts empty.
    if (const auto nickname = JsonRead::optionalString(publicProfile, QStringLiteral("nickname"))) {
        m_nickname = *nickname;
    } else if (nicknameShown) {
        const QString displayName = JsonRead::string(publicProfile, QStringLiteral("displayName"));
        if (displayName != QStringLiteral("Участник"))
            m_nickname = displayName;
    }
    m_surname = JsonRead::string(publicProfile, QStringLiteral("lastName"));
    // Read from the member, because the privateAccount parameter was already moved from in the
    // initialiser list.
    m_city = JsonRead::string(m_privateAccount, QStringLiteral("city"));
    m_avatar = JsonRead::string(publicProfile, QStringLiteral("avatarKey"));
    if (m_avatar.isEmpty())
        m_avatar = defaultAvatar;
    m_displayMode = nicknameShown ? DisplayMode::Nickname : DisplayMode::FullName;
    // These flags start on unless the server says otherwise: a missing key reads as undefined,
    // which differs from false, so only an explicit false turns a flag off.
    m_showLeague = publicProfile.value(QStringLiteral("showLeague")) != QJsonValue(false);
    m_showLevel = publicProfile.value(QStringLiteral("showLevel")) != QJsonValue(false);
    m_showBadges = publicProfile.value(QStringLiteral("showBadges")) != QJsonValue(false);
    m_birthDate = profileBirthDate(m_privateAccount.value(QStringLiteral("dateOfBirth")));
}

R4EditProfileScreenState::~R4EditProfileScreenState() = default;

// Rethrows the stored exception to learn its type. A ProductFailure with a listed code gets its
// own sentence; a null pointer, an unlisted code or another exception type falls through to the
// last return, where afterUpdate picks the text.
QString R4EditProfileScreenState::saveFailureText(std::exception_ptr failure, bool afterUpdate)
{
    static const QHash<QString, QString> sentences{
        {QStringLiteral("DATE_OF_BIRTH_ADMIN_LOCKED"), QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор.")},
        {QStringLiteral("DATE_OF_BIRTH_LOCKED"), QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор.")},
        {QStringLiteral("PHOTO_BIRTH_DATE_REQUIRED"),
         QStringLiteral("Перед публикацией фото укажите дату рождения. Если поле закреплено, обратитесь к администратору.")},
        {QStringLiteral("PHOTO_GUARDIAN_PERMISSION_REQUIRED"),
         QStringLiteral("Для личного фото ребёнка нужно отдельное разрешение родителя в разделе «Семья». Можно выбрать готовый аватар.")},
    };
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ProductFailure &refusal) {
        const auto it = sentences.constFind(refusal.code());
        if (it != sentences.constEnd())
            return it.value();
    } catch (...) {
    }
    return afterUpdate ? QStringLiteral("Анкета сохранена, но фото не загрузилось. Попробуйте сохранить ещё раз.")
                       : QStringLiteral("Не удалось сохранить профиль. Попробуйте ещё раз.");
}

QString R4EditProfileScreenState::birthDateLabel(const std::optional<QDate> &date)
{
    return date ? profileBirthDateText(*date) : QStringLiteral("Не указана");
}

QString R4EditProfileScreenState::birthDatePayload(const QDate &date)
{
    // pickBirthDate() parses the picker's answer in this same shape, so the two formats must
    // change together.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Converted to local time before the day is taken, so "today" follows the device's time zone; near
// midnight the UTC day can differ.
QDate R4EditProfileScreenState::lastBirthDate() { return Clock::current().now().toLocalTime().date(); }

QDate R4EditProfileScreenState::initialPickerDate(const std::optional<QDate> &current)
{
    // With no date and today in 2025, the picker starts at 1 January 2007.
    return current ? *current : QDate(lastBirthDate().year() - 18, 1, 1);
}

QImage R4EditProfileScreenState::pendingPhoto() const
{
    // Decodes the stored PNG anew at each read and gives a null image when no photo waits.
    return m_pendingPhoto ? QImage::fromData(*m_pendingPhoto, "PNG") : QImage();
}

// One reason is enough to lock the date. m_birthDateSaved covers the time after a successful
// update on this page, when the const m_privateAccount still holds what the page was opened with.
bool R4EditProfileScreenState::birthLocked() const
{
    return m_birthDateSaved || m_adminLocked || JsonRead::isTrue(m_privateAccount, QStringLiteral("dateOfBirthLocked"))
           || m_privateAccount.contains(QStringLiteral("dateOfBirth"));
}

// The shared path of the text setters: cut, compare, then signal. With a limit of 40, 41 emoji
// held as 82 QString units become 40 whole emoji, never half a pair. An unchanged value sends no
// signal, which keeps a two-way QML binding from looping.
void R4EditProfileScreenState::setInput(QString &field, const QString &value, int limit)
{
    // A limit in characters as the player sees them, so a pair of surrogates counts once.
    QString limited = value;
    const QList<uint> characters = value.toUcs4();
    if (characters.size() > limit)
        limited = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), limit);
    if (field == limited)
        return;
    field = limited;
    Q_EMIT inputsChanged();
}

void R4EditProfileScreenState::setFlag(bool &field, bool value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

void R4EditProfileScreenState::setName(const QString &value) { setInput(m_name, value, nameMaxLength); }
void R4EditProfileScreenState::setSurname(const QString &value) { setInput(m_surname, value, nameMaxLength); }
void R4EditProfileScreenState::setCity(const QString &value) { setInput(m_city, value, cityMaxLength); }
void R4EditProfileScreenState::setNickname(const QString &value) { setInput(m_nickname, value, nicknameMaxLength); }
void R4EditProfileScreenState::setShowLeague(bool value) { setFlag(m_showLeague, value); }
void R4EditProfileScreenState::setShowLevel(bool value) { setFlag(m_showLevel, value); }
void R4EditProfileScreenState::setShowBadges(bool value) { setFlag(m_showBadges, value); }

void R4EditProfileScreenState::setDisplayMode(DisplayMode mode)
{
    if (m_displayMode == mode || m_saving)
        return;
    m_displayMode = mode;
    Q_EMIT inputsChanged();
}

void R4EditProfileScreenState::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    // m_view is a QPointer, so it turns null by itself when the page item is destroyed. A later
    // view does not take the state from its first owner, because the parent is set only while
    // there is none.
    m_view = view;
    // The page that shows this state owns it from then on.
    if (view && !parent())
        setParent(view);
    Q_EMIT viewChanged();
}

void R4EditProfileScreenState::setBirthDate(const QDate &date)
{
    // Tested here although the picker was given the same range, because its answer comes after a
    // wait: the page may have gone, or a save may have locked the date. Both ends of the range are
    // accepted.
    if (!m_shown || birthLocked() || !date.isValid() || date < firstBirthDate() || date > lastBirthDate())
        return;
    m_birthDate = date;
    Q_EMIT changed();
}

void R4EditProfileScreenState::chooseAvatar(const QString &key)
{
    if (!m_shown || key.isEmpty())
        return;
    m_avatar = key;
    // The photo and its id go together. A photo left behind would be uploaded by the next save()
    // over the avatar just chosen.
    m_pendingPhoto.reset();
    m_pendingPhotoRequestId.reset();
    Q_EMIT changed();
}

OrderedJsonObject R4EditProfileScreenState::updateBody(const QString &avatarKey) const
{
    const QString name = m_name.trimmed();
    const QString surname = m_surname.trimmed();
    const QString nickname = m_nickname.trimmed();
    OrderedJsonObject body;
    // Built from the two names even in nickname mode: " Анна " and "Иванова" give "Анна Иванова".
    // The choice between name and nickname travels separately, in displayMode.
    body.insert(QStringLiteral("displayName"), name + u' ' + surname);
    // A nickname shorter than two characters is left out of the body; save() gets this far with
    // one only in full-name mode.
    if (trimmedLength(nickname) >= 2)
        body.insert(QStringLiteral("nickname"), nickname);
    body.insert(QStringLiteral("firstName"), name);
    body.insert(QStringLiteral("lastName"), surname);
    body.insert(QStringLiteral("avatarKey"), avatarKey);
    body.insert(QStringLiteral("displayMode"),
                m_displayMode == DisplayMode::Nickname ? nicknameMode : QStringLiteral("FULL_NAME"));
    body.insert(QStringLiteral("showLeague"), m_showLeague);
    body.insert(QStringLiteral("showLevel"), m_showLevel);
    body.insert(QStringLiteral("showBadges"), m_showBadges);
    // save() refuses to run without a date, so the key is missing only when another caller asks
    // for the body.
    if (m_birthDate)
        body.insert(QStringLiteral("dateOfBirth"), birthDatePayload(*m_birthDate));
    body.insert(QStringLiteral("city"), m_city.trimmed());
    return body;
}

void R4EditProfileScreenState::showSnack(const QString &text)
{
    m_snackText = text;
    Q_EMIT snackTextChanged();
    // The new timer takes the place of the previous snack's timer, which is destroyed by the
    // assignment.
    m_snackTimer = Clock::current().startTimer(ArenaTheme::snackBarMs(), false, this, [this] {
        m_snackText.clear();
        Q_EMIT snackTextChanged();
    });
}

void R4EditProfileScreenState::pageShown()
{
    if (!m_choosePhoto || m_photoOffered || !m_shown)
        return;
    // Set before the wait, so a second pageShown() in the same frame cannot queue the sheet twice.
    m_photoOffered = true;
    afterNextFrame(m_view ? m_view->window() : nullptr, this, [this] {
        if (m_shown)
            changePhoto();
    });
}

void R4EditProfileScreenState::dismissed()
{
    // Nothing sets this back to true: from here on the photo, avatar, date and save actions
    // refuse, and the state cannot serve another page.
    m_shown = false;
    m_name.clear();
    m_surname.clear();
    m_city.clear();
    m_nickname.clear();
}

QCoro::Task<void> R4EditProfileScreenState::changePhoto()
{
    if (busy() || !m_shown)
        co_return;
    const LateAnswerGuard guard(this);
    // busy() stays false while the sheet is open, so pickPhoto() makes its own check when its turn
    // comes. An invalid answer means that nothing was chosen.
    const QVariant source = co_await showPopupForAnswer(m_view, moduleFile("ProfilePhotoSourceSheet.qml"));
    if (!guard || !m_shown || !source.isValid())
        co_return;
    if (source.toString() == QStringLiteral("photo")) {
        co_await pickPhoto();
        co_return;
    }
    if (source.toString() != QStringLiteral("avatar"))
        co_return;
    // While a photo waits, no catalogue avatar is the current one, so the picker gets an empty
    // key.
    const QString current = m_pendingPhoto ? QString() : m_avatar;
    const QVariant key = co_await showPopupForAnswer(m_view, moduleFile("ProfileAvatarPickerSheet.qml"),
                                                     pickerProperties(current));
    if (!guard || !m_shown || !key.isValid())
        co_return;
    chooseAvatar(key.toString());
}

QCoro::Task<void> R4EditProfileScreenState::pickPhoto()
{
    if (busy() || !m_shown)
        co_return;
    // Raised before the first wait, so a second call finds busy() true and returns.
    m_preparingPhoto = true;
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    bool failed = false;
    try {
        const std::optional<PickedImage> picked = co_await ImagePicker::pick();
        // No picked image leaves an earlier photo as it was. So does an exception from reading or
        // normalizing, because the PNG is complete before either member is assigned.
        if (guard && m_shown && picked) {
            // The size is checked before a byte is read, so a huge file is refused at once.
            const QByteArray png = normalizeAvatarPhoto(ImagePicker::readBytes(*picked, maxAvatarPhotoBytes));
            m_pendingPhoto = png;
            m_pendingPhotoRequestId = newRequestId();
        }
    } catch (...) {
        // Only a local is touched here, since the state may already be destroyed; the snack waits
        // for the guard check below.
        failed = true;
    }
    if (!guard || !m_shown)
        co_return;
    if (failed)
        showSnack(photoFailure);
    m_preparingPhoto = false;
    Q_EMIT changed();
}

QCoro::Task<void> R4EditProfileScreenState::save()
{
    if (busy() || !m_shown)
        co_return;
    // Both input checks come before m_saving is raised, so a refusal has nothing to undo.
    if (trimmedLength(m_name) < 2 || trimmedLength(m_surname) < 2 || trimmedLength(m_city) < 2 || !m_birthDate) {
        showSnack(QStringLiteral("Укажите имя, фамилию, город и дату рождения."));
        co_return;
    }
    if (m_displayMode == DisplayMode::Nickname && trimmedLength(m_nickname) < 2) {
        showSnack(QStringLiteral("Введите никнейм — минимум 2 символа."));
        co_return;
    }
    m_saving = true;
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    // This copy keeps the repository alive across the waits even if the state, and m_product with
    // it, is destroyed.
    std::shared_ptr<ProductRepository> product = m_product;
    std::exception_ptr failure;
    bool updated = false;
    try {
        const QString token = co_await m_tokenProvider->validAccessToken();
        if (!guard)
            co_return;
        // While a photo waits, keep the server's avatar: the upload is about to replace it.
        QString avatarKey = m_avatar;
        if (m_pendingPhoto) {
            const QJsonObject profile = co_await product->profile(token);
            if (!guard)
                co_return;
            const QString current = JsonRead::string(JsonRead::object(profile, QStringLiteral("publicProfile")),
                                                     QStringLiteral("avatarKey"));
            // If the server has no avatar key, m_avatar is sent; the constructor and
            // chooseAvatar() never leave it empty.
            if (!current.isEmpty())
                avatarKey = current;
        }
        // Copied before the update, because chooseAvatar() can reset both members while the
        // request is out. This save then still uploads the photo it had, under that photo's own
        // id.
        const std::optional<QByteArray> photo = m_pendingPhoto;
        const std::optional<QString> requestId = m_pendingPhotoRequestId;
        co_await product->updateProfileInOrder(token, updateBody(avatarKey));
        updated = true;
        if (!guard)
            co_return;
        if (m_shown) {
            // Locks the date before the upload starts, so it stays locked if the upload fails and
            // the page remains open for another try.
            m_birthDateSaved = true;
            Q_EMIT changed();
        }
        // Runs only after the update has succeeded. If it throws, updated is already true, so the
        // snack says that the profile was saved; the pending photo and its id are still there, and
        // the next save() sends them again.
        if (photo)
            co_await product->uploadAvatar(token, *photo, requestId);
        if (!guard)
            co_return;
        if (m_shown)
            Q_EMIT closeRequested();
    } catch (...) {
        failure = std::current_exception();
    }
    // A handler of closeRequested() may have dismissed or destroyed the state by now, so both are
    // tested once more before members are touched. On success with the page still there, m_saving
    // is lowered as after a failure.
    if (!guard || !m_shown)
        co_return;
    if (failure)
        showSnack(saveFailureText(failure, updated));
    m_saving = false;
    Q_EMIT changed();
}

// QCoro runs a coroutine from the call on, so dropping the returned task does not stop it.
void R4EditProfileScreenState::openBirthDatePicker() { pickBirthDate(); }

QCoro::Task<void> R4EditProfileScreenState::pickBirthDate()
{
    if (birthLocked() || m_saving || !m_shown)
        co_return;
    const LateAnswerGuard guard(this);
    const QVariant chosen = co_await showPopupForAnswer(m_view, moduleFile("R4BirthDatePicker.qml"),
                                                        datePickerProperties(m_birthDate));
    // m_shown is left to setBirthDate(), which tests it and also rejects the invalid QDate that an
    // unreadable answer produces.
    if (!guard || !chosen.isValid())
        co_return;
    setBirthDate(QDate::fromString(chosen.toString(), QStringLiteral("yyyy-MM-dd")));
}

QCoro::Task<void> R4EditProfileScreenState::open(AccessTokenProvider *tokenProvider,
                                                 std::shared_ptr<ProductRepository> product, QJsonObject profile,
                                                 bool choosePhoto)
{
    if (!tokenProvider || !product)
        co_return;
    // The page takes its state over once it is shown (see setView); one no page took goes here.
    QPointer<R4EditProfileScreenState> state = new R4EditProfileScreenState(
        tokenProvider, std::move(product), JsonRead::object(profile, QStringLiteral("publicProfile")),
        JsonRead::object(profile, QStringLiteral("privateAccount")), choosePhoto,
        JsonRead::isTrue(profile, QStringLiteral("adminLocked")));
    // The state has no parent when it reaches QML; without this call the engine could take
    // ownership and collect it while C++ still uses it.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert(QStringLiteral("editState"), QVariant::fromValue(state.data()));
    // Waits until the page has closed. If the page became the parent and was destroyed with its
    // child, the QPointer is null afterwards and nothing is deleted twice.
    co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::EditProfile), properties);
    if (state && !state->parent())
        delete state;
}
