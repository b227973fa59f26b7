#pragma once
// Layouts are measured in millimetres; display lists in points (1/72 inch),
// the unit fonts are sized in.
namespace korva::report {

constexpr double kPointsPerMm = 72.0 / 25.4;

constexpr double mmToPt(double mm)
{
    return mm * kPointsPerMm;
}
constexpr double ptToMm(double pt)
{
    return pt / kPointsPerMm;
}

}  // namespace korva::report
