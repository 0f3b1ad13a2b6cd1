# The pinyin-pro release our additions are written against, and the places
# MakePinyinProModule.cmake edits in its dist/index.mjs.

set(pinned_version "3.27.0")

# Each edit: a name, the text it replaces (it must occur exactly once) and the
# replacement. The two matchers learn to take a character's readings from a
# function (the reading cache) instead of looking them up, the module no
# longer builds the word patterns while it loads (PatternsBuilder.js), match
# without options runs over memoised readings (DefaultMatcher.js), and every
# dictionary operation first forgets the memoised readings (ReadingMemo.js).
set(edit_names eager_pattern_build match_any_signature match_any_readings
               match_start_signature match_start_readings match_default_options
               add_dict_forgets remove_dict_forgets custom_pinyin_forgets clear_custom_dict_forgets)

set(eager_pattern_build_anchor [=[acTree.build(PatternsNormal);]=])
set(eager_pattern_build_replacement
    [=[/* Lumiro: the word patterns are built on request (getPatternsNormalBuilder). */]=])

set(match_any_signature_anchor [=[const matchAny = (text, pinyin$1, options) => {]=])
set(match_any_signature_replacement [=[const matchAny = (text, pinyin$1, options, readingsAt) => {]=])

set(match_any_readings_anchor [=[const ps = pinyin(words[i], {]=])
set(match_any_readings_replacement [=[const ps = readingsAt ? readingsAt(i) : pinyin(words[i], {]=])

set(match_start_signature_anchor [=[const matchAboveStart = (text, pinyin$1, options) => {]=])
set(match_start_signature_replacement
    [=[const matchAboveStart = (text, pinyin$1, options, readingsAt) => {]=])

set(match_start_readings_anchor [=[const muls = pinyin(words[i - 1], {]=])
set(match_start_readings_replacement
    [=[const muls = readingsAt ? readingsAt(i - 1) : pinyin(words[i - 1], {]=])


set(match_default_options_anchor [=[const match = (text, pinyin, options) => {]=])
set(match_default_options_replacement [=[const match = (text, pinyin, options) => {
    /* Lumiro: without options, the matcher over memoised readings. */
    if (options === undefined || options === null) {
        const quick = matchWithDefaultOptions(text, pinyin);
        if (quick !== undefined)
            return quick;
    }]=])

# The readings a dictionary operation may change are forgotten before it runs.
macro(forget_readings_first edit declaration)
    set(${edit}_anchor "${declaration}")
    set(${edit}_replacement "${declaration}\n    forgetReadings(); /* Lumiro */")
endmacro()
forget_readings_first(add_dict_forgets [=[function addDict(dict, options) {]=])
forget_readings_first(remove_dict_forgets [=[function removeDict(dictName) {]=])
forget_readings_first(custom_pinyin_forgets [=[function customPinyin(config = {}, options) {]=])
forget_readings_first(clear_custom_dict_forgets [=[function clearCustomDict(dict) {]=])
