// A device's options found by their standard names and set by their type, within their limits.
#pragma once

#include "platform/scan/ScanRequest.h"

#include <QString>
#include <QStringList>

#include <sane/sane.h>

#include <optional>

namespace tw::scan {

// The value of the device's scan-mode list that gives the mode: the standard value ("Lineart",
// "Gray", "Color") or a backend's own wording of it ("Binary", "Black & White", "Grayscale",
// "24bit Color" …; the plainest when there are several), never a halftone or dithered mode. None
// when the device has no such mode.
std::optional<QString> scanModeValue(ScanColourMode mode, const QStringList& offered);

// A number moved to what an option allows: clamped into a range and put on its step, or the
// nearest entry of a list.
double nearestAllowed(const SANE_Option_Descriptor& option, double value);

// The options of an open device. Options that are inactive, not settable by software, or arrays
// count as absent; a device's refusal of a value is not an error (what it took is read back).
class DeviceOptions {
public:
    explicit DeviceOptions(SANE_Handle handle) : m_handle(handle) {}

    bool has(const char* name) const { return find(name) >= 0; }
    // True when the option can take exactly this value.
    bool allows(const char* name, double value) const;
    // A number option (integer or fixed-point, in the option's own unit) set to the nearest value
    // it allows. GOOD also when the device rounded it; INVAL when the option is absent.
    SANE_Status setNumber(const char* name, double value);
    SANE_Status setString(const char* name, const QString& value);
    std::optional<double> number(const char* name) const;
    // The option's range (min, max) in its own unit; none unless it has a range.
    std::optional<std::pair<double, double>> range(const char* name) const;
    SANE_Unit unit(const char* name) const;
    QStringList stringList(const char* name) const;

private:
    int find(const char* name, bool forSetting = true) const;
    const SANE_Option_Descriptor* descriptor(int index) const;

    SANE_Handle m_handle;
};

// The request applied to an open device: mode, depth, resolution, area, brightness, contrast and
// threshold, each where the device offers it. Fails only when the device itself fails (I/O error,
// lost memory …), which is returned; refused values are let be.
SANE_Status applyRequest(DeviceOptions& options, const ScanRequest& request);

// The resolution the device is set to, horizontal and vertical, in whole dots per inch; 0 where
// it has no resolution option.
std::pair<int, int> deviceResolution(const DeviceOptions& options);

// The value −1 … +1 of the way from a range's neutral value (0 when the range runs from below to
// above 0, else its middle) to its lowest or highest end.
double valueInRange(double fraction, double min, double max);

} // namespace tw::scan
