# The pinyin-pro release our additions are written against, and the places
# MakePinyinProModule.cmake edits in its dist/index.mjs.

set(pinned_version "3.27.0")

# Each edit: a name, the text it replaces (it must occur exactly once) and the
# replacement. The two matchers learn to take a character's readings from a
# function (the reading cache) instead of looking them up, and the module no
# longer builds the word patterns while it loads (PatternsBuilder.js).
set(edit_names eager_pattern_build match_any_signature match_any_readings
               match_start_signature match_start_readings)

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

