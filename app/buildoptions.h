#pragma once

// The options of this edition, fixed at build time and reported at start-up by DumpConfig().
// A switch that is on is defined as 1; a switch that is off is defined as 0.

#define APP_VERSION "20180202-1"

// DSP: the supported camera family.
#define TYPE_SUNPLUSIT 1

// FUNCTION_OPTION
#define USE_UVC 1
#define ONE_RESOLUTION_SET 1
#define SUPPORT_8M 1
#define CUSTOM_VERSION 1

// LANGUAGE_INTERFACE
#define MULTI_LANG 1

#define MODEL_NAME "QUILLON"
#define DEVICE_NAME "KT7Z"
// PLATFORM has no value in this edition.
