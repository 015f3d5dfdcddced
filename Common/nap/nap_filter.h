// The filter's two exported entry points.
#pragma once

#include "platform/host_records.h"
#include "platform/nap_platform.h"

#if defined(_WIN32) && defined(NAP_FILTER_BUILDING)
#define NAP_FILTER_API NAP_EXPORT
#elif defined(_WIN32)
#define NAP_FILTER_API NAP_IMPORT
#else
#define NAP_FILTER_API NAP_EXPORT
#endif

extern "C" {
// 1 for a ".nap" name (any case) with the PictureInfo filled; -9 for another name; -1 when an
// allocation fails; DrawingInit's code when the own drawing cannot be set up.
NAP_FILTER_API int32_t NAP_CDECL fltInfo(InfoRequest* request);
// Vector load (loadMode 1) into the caller's drawing, or raster load (loadMode 0) delivered
// row by row through the request's callback.
NAP_FILTER_API int32_t NAP_CDECL fltLoad(LoadRequest* request);
}
