/*
 * Saves and restores a window's placement in a settings file. TFormPlacement filters its window's
 * events: the first Show restores, each Close saves. Both steps open ini_ only while they run, so
 * TIniLink objects registered in links_ reach the same file through IniObject() from their
 * OnSave/OnLoad callbacks. WriteFormPlacement and ReadFormPlacement handle the keys, and
 * GetDefaultSection names the section when IniSection is empty. A link and its storage unhook each
 * other when either is destroyed.
 */
#include "widgets/form_placement.h"

#include <cxxabi.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <typeinfo>

#include "support/app_paths.h"
#include "support/text/settings_access.h"
#include "support/text/text_parse.h"
#include "support/text/word_routines.h"

namespace mv {
namespace {

// The object's own class, also when it declares no meta-object of its own.
std::string ClassName(const QObject* object) {
    // The dynamic type comes from typeid, with the meta-object name as a fallback if demangling
    // fails; the namespace is cut off, e.g. "a::b::Form" gives "Form".
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : object->metaObject()->className();
    std::free(demangled);
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string Name(const QObject* object) { return object->objectName().toStdString(); }

std::string ScreenSuffix(const QWidget* form) {
    const QScreen* screen = form->screen();
    const QSize size = screen ? screen->size() : QSize();
    // E.g. "(1920x1080)"; with no screen, QSize() is -1 by -1 and gives "(-1x-1)".
    return std::string("(").append(std::to_string(size.width())) + "x" + std::to_string(size.height()) + ")";
}

int PixelsPerInch(const QWidget* form) {
    const QScreen* screen = form->screen();
    // Falls back to 96 without a screen; ReadFormPlacement compares this value with the stored
    // one.
    return screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

std::string Numbers(std::initializer_list<int> values) {
    std::string text;
    // Comma-joined without spaces, e.g. {10,20,810,620} gives "10,20,810,620".
    for (const int v : values) text.append(text.empty() ? "" : ",").append(std::to_string(v));
    return text;
}

}  // namespace

std::string GetDefaultSection(const QObject* component) {
    if (!component) return {};
    if (const auto* widget = qobject_cast<const QWidget*>(component)) {
        if (widget->isWindow()) return ClassName(widget);
        const QWidget* form = widget->window();
        if (form && form != widget) return ClassName(form) + Name(widget);
        return widget->parent() ? Name(widget->parent()) + Name(widget) : Name(widget);
    }
    // A non-widget object takes the window of its nearest widget ancestor; without any widget
    // ancestor the section is empty.
    for (const QObject* owner = component->parent(); owner; owner = owner->parent())
        if (const auto* form = qobject_cast<const QWidget*>(owner))
            return ClassName(form->window()) + "." + Name(component);
    return {};
}

void WriteFormPlacement(const QWidget* form, TIniFile* ini, const std::string& section) {
    if (!form || !ini) return;
    // 2 minimised, 3 maximised, 1 otherwise; a minimised or maximised window stores its normal
    // geometry so the restored size is the unzoomed one.
    const int showCmd = form->isMinimized() ? 2 : form->isMaximized() ? 3 : 1;
    // Position with the frame, as move() takes it; size without.
    const QRect normal =
        form->isMinimized() || form->isMaximized() ? form->normalGeometry() : QRect(form->pos(), form->size());
    // MinMaxPos is always written as four -1 values and is never read back here.
    const std::string minMax = Numbers({-1, -1, -1, -1});
    const std::string normPos =
        Numbers({normal.x(), normal.y(), normal.x() + normal.width(), normal.y() + normal.height()});
    IniWriteInteger(ini, section, "Flags", 0);
    IniWriteInteger(ini, section, "ShowCmd", showCmd);
    IniWriteInteger(ini, section, "PixelsPerInch", PixelsPerInch(form));
    // Each value goes under both the screen-size key and the plain key, so a read on a screen of
    // another size still finds the plain one.
    IniWriteString(ini, section, "MinMaxPos" + ScreenSuffix(form), minMax);
    IniWriteString(ini, section, "NormPos" + ScreenSuffix(form), normPos);
    IniWriteString(ini, section, "MinMaxPos", minMax);
    IniWriteString(ini, section, "NormPos", normPos);
}

void ReadFormPlacement(QWidget* form, const TIniFile* ini, const std::string& section, bool loadState,
                       bool loadPosition) {
    if (!form || !ini) return;
    // A missing entry reads as 0 and never matches the screen's value, so no stored resolution
    // means no position is loaded.
    if (loadPosition && IniReadInteger(ini, section, "PixelsPerInch", 0) == PixelsPerInch(form)) {
        std::string normPos = IniReadString(ini, section, "NormPos" + ScreenSuffix(form), "");
        if (normPos.empty()) normPos = IniReadString(ini, section, "NormPos", "");
        // Four numbers or no stored position: a damaged entry must not send the window to a corner.
        int v[4];
        bool stored = true;
        for (int i = 0; i < 4; ++i) {
            // Words are numbered from 1, e.g. "10,20,810,620" gives a rectangle at (10,20) of
            // 800x600.
            const auto number = ParseInt(ExtractWord(i + 1, normPos, ","));
            stored = stored && number.has_value();
            v[i] = number.value_or(0);
        }
        const QRect rect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
        if (stored && rect.width() > 0 && rect.height() > 0) {
            // A window whose minimum and maximum sizes are equal is only moved, never resized.
            const bool fixedSize = form->minimumSize() == form->maximumSize();
            form->move(rect.topLeft());
            if (!fixedSize) form->resize(rect.size());
        }
    }
    if (loadState) {
        // Stored 6 and 7 also mean minimised; a missing key reads as 1, and any unlisted value
        // clears the state to normal.
        switch (IniReadInteger(ini, section, "ShowCmd", 1)) {
            case 2:
            case 6:
            case 7:
                form->setWindowState(Qt::WindowMinimized);
                break;
            case 3:
                form->setWindowState(Qt::WindowMaximized);
                break;
            default:
                form->setWindowState(Qt::WindowNoState);
                break;
        }
    }
}

TIniLink::TIniLink(TFormPlacement* storage) : storage_(storage) {
    // A null storage leaves the link unregistered, and its RootSection and IniObject stay empty.
    if (storage_) storage_->links_.push_back(this);
}

TIniLink::~TIniLink() {
    if (storage_) std::erase(storage_->links_, this);
}

std::string TIniLink::RootSection() const {
    if (!storage_ || storage_->IniSection.empty()) return {};
    // E.g. "Main" gives "Main\", the prefix for the link's own subsections.
    return storage_->IniSection + "\\";
}

TIniFile* TIniLink::IniObject() const { return storage_ ? storage_->IniObject() : nullptr; }

TFormPlacement::TFormPlacement(QWidget* form) : QObject(form), form_(form) {
    // The placement is a child of the window and is deleted with it; form_ is a QPointer, so it
    // reads null if the window goes first.
    if (form_) form_->installEventFilter(this);
}

TFormPlacement::~TFormPlacement() {
    // Links that outlive their storage are detached, so their own destructors do not touch this
    // object.
    for (TIniLink* link : links_) link->storage_ = nullptr;
}

std::string TFormPlacement::FileName() const {
    return IniFileName.empty() ? ProgramFolder() + "/" + GetDefaultIniName() : IniFileName;
}

std::string TFormPlacement::Section() const { return IniSection.empty() ? GetDefaultSection(form_) : IniSection; }

void TFormPlacement::SaveFormPlacement() {
    // A window that is Active but was never restored is not saved, so closing it before its first
    // Show leaves the stored placement as it was.
    if (!form_ || (!restored_ && Active)) return;
    ini_ = std::make_unique<TIniFile>(FileName());
    const std::string section = Section();
    IniWriteInteger(ini_.get(), section, "FormVersion", Version);
    if (Has(TPlacementOption::fpState) || Has(TPlacementOption::fpPosition)) {
        WriteFormPlacement(form_, ini_.get(), section);
        // Visible is always written as false whenever state or position is saved.
        ini_->WriteBool(section, "Visible", false);
    }
    if (Has(TPlacementOption::fpActiveControl) && form_->focusWidget())
        IniWriteString(ini_.get(), section, "ActiveControl", Name(form_->focusWidget()));
    for (TIniLink* link : links_)
        if (link->OnSave) link->OnSave();
    if (OnSavePlacement) OnSavePlacement();
    // Closing the file here makes IniObject() null again outside save and restore.
    ini_.reset();
}

void TFormPlacement::RestoreFormPlacement() {
    if (!form_ || !Active) return;
    ini_ = std::make_unique<TIniFile>(FileName());
    const std::string section = Section();
    // A missing FormVersion reads 0; e.g. Version 2 against a stored 1 skips the whole restore,
    // including the links' OnLoad.
    if (IniReadInteger(ini_.get(), section, "FormVersion", 0) >= Version) {
        ReadFormPlacement(form_, ini_.get(), section, Has(TPlacementOption::fpState),
                          Has(TPlacementOption::fpPosition));
        for (TIniLink* link : links_)
            if (link->OnLoad) link->OnLoad();
        if (OnRestorePlacement) OnRestorePlacement();
        if (Has(TPlacementOption::fpActiveControl)) {
            const QString name = QString::fromStdString(IniReadString(ini_.get(), section, "ActiveControl", ""));
            auto* control = name.isEmpty() ? nullptr : form_->findChild<QWidget*>(name);
            // The stored control gets the focus only if it still exists, is enabled and accepts
            // focus.
            if (control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus) control->setFocus();
        }
    }
    ini_.reset();
    // This is set even when the version check failed, so later Show events do not restore again
    // and Close may still save.
    restored_ = true;
    // Size limits are applied after the restore, so PreventResize fixes the restored size rather
    // than the initial one.
    ApplySizeLimits();
}

void TFormPlacement::SetPreventResize(bool prevent) {
    if (preventResize_ == prevent) return;
    preventResize_ = prevent;
    ApplySizeLimits();
}

void TFormPlacement::SetMinMaxTrackSize(QSize minimum, QSize maximum) {
    minTrack_ = minimum;
    maxTrack_ = maximum;
    ApplySizeLimits();
}

void TFormPlacement::ApplySizeLimits() {
    if (!form_) return;
    if (preventResize_) {
        // The window is fixed at whatever size it has at the moment of the call.
        form_->setFixedSize(form_->size());
        return;
    }
    form_->setMinimumSize(minTrack_.isEmpty() ? QSize(0, 0) : minTrack_);
    form_->setMaximumSize(maxTrack_.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : maxTrack_);
}

bool TFormPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        if (event->type() == QEvent::Show && !restored_) RestoreFormPlacement();
        if (event->type() == QEvent::Close) SaveFormPlacement();
    }
    // Returning false lets the window handle Show and Close as usual.
    return false;
}

}  // namespace mv
