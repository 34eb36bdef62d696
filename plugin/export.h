// Marks the plug-in's entry points for export; everything else in the
// library is hidden (the link also restricts the exports to the list in
// exports.map, exports.def or exports.darwin).
#ifndef BNLDEV_PLUGIN_EXPORT_H
#define BNLDEV_PLUGIN_EXPORT_H

#if defined(_WIN32)
#define BNLDEV_EXPORT __declspec(dllexport)
#else
#define BNLDEV_EXPORT __attribute__((visibility("default")))
#endif

#endif
