#pragma once
// Saving and restoring a window's place, size and state in the settings file,
// and the section names that controls use there for their own values.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/text/profile_file.h"

namespace mv {

class TFormPlacement;

// A window: its class name; a control: its window's class name followed by its
// name (its parent's name and its name when it is not in a window); any other
// object inside a window: "Window.name"; nothing: empty.
std::string GetDefaultSection(const QObject* component);

// Keys "Flags", "ShowCmd" (1 normal, 2 minimised, 3 maximised), "PixelsPerInch"
// and "NormPos" ("left,top,right,bottom"); "MinMaxPos" and "NormPos" also under
// the key followed by the screen size, e.g. "NormPos(1920x1080)".
void WriteFormPlacement(const QWidget* form, TIniFile* ini, const std::string& section);
// The screen-size key first, the plain one otherwise; the position is used
// only when it was stored at the screen's resolution and is not empty, and a
// window of fixed size keeps its size.
void ReadFormPlacement(QWidget* form, const TIniFile* ini, const std::string& section, bool loadState,
                       bool loadPosition);

// A control's own values stored along with its window's placement.
class TIniLink {
public:
    explicit TIniLink(TFormPlacement* storage);
    ~TIniLink();
    TIniLink(const TIniLink&) = delete;
    TIniLink& operator=(const TIniLink&) = delete;

    TFormPlacement* Storage() const { return storage_; }
    // The storage's section followed by "\", or empty.
    std::string RootSection() const;
    TIniFile* IniObject() const;

    std::function<void()> OnSave;
    std::function<void()> OnLoad;

private:
    friend class TFormPlacement;
    TFormPlacement* storage_;
};

enum class TPlacementOption { fpState = 1, fpPosition = 2, fpActiveControl = 4 };

// Restores its window's placement when the window is first shown and saves it
// when the window is closed.
class TFormPlacement : public QObject {
    Q_OBJECT
public:
    explicit TFormPlacement(QWidget* form);
    ~TFormPlacement() override;

    bool Active = true;
    std::string IniFileName;  // empty: the program's settings file
    std::string IniSection;   // empty: the window's default section
    int Options = static_cast<int>(TPlacementOption::fpState) | static_cast<int>(TPlacementOption::fpPosition);
    int Version = 0;
    std::function<void()> OnSavePlacement;
    std::function<void()> OnRestorePlacement;

    bool PreventResize() const { return preventResize_; }
    void SetPreventResize(bool prevent);
    // Limits of the window's size; an empty size sets no limit.
    void SetMinMaxTrackSize(QSize minimum, QSize maximum);

    void SaveFormPlacement();
    void RestoreFormPlacement();
    // The settings object open for the current save or restore, else none.
    TIniFile* IniObject() const { return ini_.get(); }
    std::string Section() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TIniLink;
    std::string FileName() const;
    bool Has(TPlacementOption option) const { return (Options & static_cast<int>(option)) != 0; }
    void ApplySizeLimits();

    QPointer<QWidget> form_;
    std::unique_ptr<TIniFile> ini_;
    std::vector<TIniLink*> links_;
    bool restored_ = false;
    bool preventResize_ = false;
    QSize minTrack_;
    QSize maxTrack_;
};

}  // namespace mv
