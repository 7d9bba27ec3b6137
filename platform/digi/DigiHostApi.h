/* The host-facing side of the RTAS plug-in library stand-in, exported from the bundle.
 *
 * A host program loads the bundle, calls DigiLoad once, describes the plug-in, creates
 * instances and drives them. Every call but DigiRender runs inside the group's critical
 * section, so any thread may make them; DigiRender runs on the calling (real-time) thread
 * without any library lock and must not overlap DigiFreeInstance of the same instance.
 * DigiLoad and DigiUnload must not overlap any other call.
 * Every call returns DIGI_OK (0) or a negative error code; no call throws. Outputs are
 * written only on success. Texts are zero-terminated UTF-8.
 */
#ifndef DIGI_HOST_API_H
#define DIGI_HOST_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DIGI_API __attribute__((visibility("default")))

/* Error codes. */
#define DIGI_OK 0
#define DIGI_ERR_UNEXPECTED (-7000) /* an exception escaped the plug-in or the library */
#define DIGI_ERR_OUT_OF_MEMORY (-7001)
#define DIGI_ERR_NOT_LOADED (-7002)  /* DigiLoad has not succeeded */
#define DIGI_ERR_LOAD_FAILED (-7003) /* the bundle made no group, or its set-up failed */
#define DIGI_ERR_ALREADY_LOADED (-7004)
#define DIGI_ERR_BAD_ARGUMENT (-7005)     /* null pointer, bad rate, frame or channel count */
#define DIGI_ERR_BUFFER_TOO_SMALL (-7006) /* a caller's buffer cannot hold the result */
#define DIGI_ERR_TOO_MANY_INSTANCES (-7007)
#define DIGI_ERR_BAD_EFFECT_TYPE (-7008) /* no effect type at that index */
#define DIGI_ERR_BAD_INDEX (-7009)       /* a list text index out of range */
#define DIGI_ERR_NO_PORT (-7010)         /* the instance's views have no window port */
#define DIGI_ERR_INSTANCE_INIT (-7053)   /* the instance could not be initialised */
#define DIGI_ERR_BAD_CONTROL (-7101)     /* no control with that number */
#define DIGI_ERR_NO_PROCESS (-7126)      /* no instance with that handle */
#define DIGI_ERR_WRONG_CHUNK (-7157)     /* a chunk, chunk index, maker or product not this plug-in's */

/* Fixed text field length, terminator included. */
#define DIGI_NAME_LENGTH 128

/* Control kinds. */
#define DIGI_CONTROL_ON_OFF 1   /* two states: -2147483648 off, 2147483647 on */
#define DIGI_CONTROL_DISCRETE 2 /* whole numbers minimum..maximum */
#define DIGI_CONTROL_LINEAR 3   /* real numbers minimum..maximum */
#define DIGI_CONTROL_LIST 4     /* positions 0..listCount-1 of its texts */

/* DigiCreateInstance flags. */
#define DIGI_INSTANCE_TOKEN_CHANNEL 1 /* the host takes control changes as tokens, applied at DigiIdle */

/* The largest block an instance may be created for, in frames. */
#define DIGI_MAX_BLOCK_SIZE 65536

/* Size of the chunk header in front of the plug-in's body. */
#define DIGI_CHUNK_HEADER_SIZE 56

typedef struct DigiPlugInInfo
{
  char makerName[DIGI_NAME_LENGTH];
  int32_t makerId; /* four-character code, first character in the most significant byte */
  char plugInName[DIGI_NAME_LENGTH];
  int32_t version; /* the version given to the host, also every chunk header's */
  int32_t effectTypeCount;
} DigiPlugInInfo;

typedef struct DigiEffectTypeInfo
{
  char name[DIGI_NAME_LENGTH];
  int32_t typeId;          /* four-character code */
  int32_t plugInId;        /* four-character code, also the chunk identifier */
  int32_t category;        /* category code */
  int32_t inputStemFormat; /* stem format codes; -1 for no channels */
  int32_t outputStemFormat;
  int32_t sideChainStemFormat;
  int32_t sampleRateSupport;
  int32_t inputChannels; /* channel counts of the stem formats */
  int32_t outputChannels;
} DigiEffectTypeInfo;

/* A rectangle of the window in pixels; right and bottom exclusive. */
typedef struct DigiRect
{
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
} DigiRect;

/* The window port the host shows an instance's views in (a QuickDraw port). */
struct OpaqueGrafPtr;

/* How the plug-in shows one control value. */
typedef struct DigiControlDisplay
{
  char text[DIGI_NAME_LENGTH];
  char unit[DIGI_NAME_LENGTH]; /* empty when the value has none */
} DigiControlDisplay;

typedef struct DigiControlInfo
{
  char name[DIGI_NAME_LENGTH]; /* may hold several lines, longest first, joined by '\n' */
  int32_t id;                  /* four-character code */
  int32_t kind;                /* DIGI_CONTROL_... */
  double minimum;              /* range of discrete and linear controls; 0..1 on/off; 0..n-1 list */
  double maximum;
  double step;          /* linear controls; 1 otherwise */
  int32_t listCount;    /* texts of a list control (on/off: its two texts), else 0 */
  int32_t defaultValue; /* default as a control value */
  int32_t automatable;  /* 1 or 0 */
  int32_t touchCount;   /* open touches (touched minus released) */
} DigiControlInfo;

/* Any thread. A fixed text for an error code ("unknown error" for others). */
DIGI_API const char* DigiErrorText(int32_t code);

/* Host main thread. Makes the bundle's group and initialises it; DigiUnload deletes it,
 * freeing every instance still alive. */
DIGI_API int32_t DigiLoad(void);
DIGI_API int32_t DigiUnload(void);

/* Host main thread. The plug-in's identity and its effect types (index from 0). */
DIGI_API int32_t DigiDescribe(DigiPlugInInfo* info);
DIGI_API int32_t DigiGetEffectType(int32_t typeIndex, DigiEffectTypeInfo* info);

/* Host main thread. Creates an instance of an effect type at a sample rate (above 0) and a
 * largest block (frames, at most DIGI_MAX_BLOCK_SIZE; below 1 means the library default of
 * 32): the process is made,
 * its controls defined and the plug-in reset; only then may it be rendered. */
DIGI_API int32_t DigiCreateInstance(int32_t typeIndex, int32_t sampleRate, int32_t maxBlockSize, int32_t flags,
                                    int32_t* instance);
DIGI_API int32_t DigiFreeInstance(int32_t instance);
/* The largest block the instance renders, as the library tells the plug-in. */
DIGI_API int32_t DigiGetMaxBlockSize(int32_t instance, int32_t* frames);

/* Audio thread. One block: inputs holds connectedInputs channel pointers and outputs
 * connectedOutputs, each to frames floats (0 <= frames <= the largest block); the counts
 * lie between 0 and the effect type's channel counts. Takes no library lock. */
DIGI_API int32_t DigiRender(int32_t instance, float** inputs, float** outputs, int32_t frames, int32_t connectedInputs,
                            int32_t connectedOutputs);

/* Controls are numbered from 1; control 1 is the master bypass. */
DIGI_API int32_t DigiGetControlCount(int32_t instance, int32_t* count);
DIGI_API int32_t DigiGetControlInfo(int32_t instance, int32_t control, DigiControlInfo* info);
/* Text of a list or on/off control at a position, into text of capacity bytes. */
DIGI_API int32_t DigiGetControlListText(int32_t instance, int32_t control, int32_t index, char* text, int32_t capacity);
/* The host's automation: stores the value and hands it to the plug-in at once. */
/* Host main thread. The plug-in's own text and unit for a control value;
 * DIGI_ERR_BAD_INDEX when the plug-in shows that control with no text of its own. */
DIGI_API int32_t DigiGetControlDisplay(int32_t instance, int32_t control, int32_t value, DigiControlDisplay* display);
DIGI_API int32_t DigiSetControlValue(int32_t instance, int32_t control, int32_t value);
DIGI_API int32_t DigiGetControlValue(int32_t instance, int32_t control, int32_t* value);
/* A control value from a number in the control's own range and back, as the control converts. */
DIGI_API int32_t DigiControlValueFromNumber(int32_t instance, int32_t control, double number, int32_t* value);
DIGI_API int32_t DigiNumberFromControlValue(int32_t instance, int32_t control, int32_t value, double* number);
/* The host's automation touch of a control (counted, see touchCount). */
DIGI_API int32_t DigiTouchControl(int32_t instance, int32_t control);
DIGI_API int32_t DigiReleaseControl(int32_t instance, int32_t control);

/* Settings chunks: a DIGI_CHUNK_HEADER_SIZE header (size, version, maker, product, type,
 * chunk identifier, 32-byte name; native byte order) and the plug-in's body.
 * DigiGetChunk writes at most capacity bytes and reports the record's length in written. */
DIGI_API int32_t DigiGetNumChunks(int32_t instance, int32_t* count);
DIGI_API int32_t DigiGetIndexedChunkId(int32_t instance, int32_t index, int32_t* chunkId);
DIGI_API int32_t DigiGetChunkSize(int32_t instance, int32_t chunkId, int32_t* size);
DIGI_API int32_t DigiGetChunk(int32_t instance, int32_t chunkId, void* record, int32_t capacity, int32_t* written);
/* A record of length bytes; refused (DIGI_ERR_WRONG_CHUNK) when its size field is below the
 * header size or above length, or when maker or product is not this plug-in's. */
DIGI_API int32_t DigiSetChunk(int32_t instance, int32_t chunkId, const void* record, int32_t length);
DIGI_API int32_t DigiCompareChunk(int32_t instance, const void* record, int32_t length, int32_t* isEqual);
/* The instance's change counter: raised whenever its settings change from the plug-in's side. */
DIGI_API int32_t DigiGetChangeCount(int32_t instance, int32_t* count);

/* Host idle: delivers queued control tokens, then lets the plug-in idle. */
DIGI_API int32_t DigiIdle(int32_t instance);

/* Host UI thread. The area the instance's views take in the window (top and left 0). */
DIGI_API int32_t DigiGetViewRect(int32_t instance, DigiRect* rect);
/* Host UI thread. Gives the port of the window the instance's views are shown in, which
 * opens the plug-in's editor there, or takes it away (null), which closes the editor. An
 * editor still open when its instance is freed closes then: take the port away or free
 * the instance before disposing of the window. */
DIGI_API int32_t DigiSetViewPort(int32_t instance, struct OpaqueGrafPtr* port);
/* Host UI thread. The host's request to draw an area of the window (coordinates within
 * -32768..32767): the views bound to the port draw it. DIGI_ERR_NO_PORT while no port is
 * given. */
DIGI_API int32_t DigiDrawView(int32_t instance, const DigiRect* area);

/* The plug-in's current meter reading (0 for a plug-in without one). */
DIGI_API int32_t DigiGetMeterReading(int32_t instance, double* reading);

#ifdef __cplusplus
}
#endif

#endif
