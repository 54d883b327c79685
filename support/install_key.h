// Where the install folder is kept in the registry (the build writes it into the registry store).
#pragma once

inline constexpr char kInstallKeyPath[] = "Software\\tvwin project\\tvwin\\1.00.000\\INFO";
inline constexpr char kInstallValueName[] = "DSTPATH";
