// Memoised readings of characters and texts.
//
// Appended to the library's module by cmake/PinyinProModule.cmake; it runs in
// the module's own scope (pinyin, splitString). The library's matcher looks up
// a character's readings with a whole conversion call, again for every keyword
// letter it tries at that character: over a product list that is nearly all of
// a keystroke's time. A character's readings depend only on the character and
// the dictionaries, so they are kept here, and so is every text the matcher
// sees, split into its lower-cased characters with their readings. The
// dictionary operations (addDict, removeDict, customPinyin, clearCustomDict)
// forget everything kept here before they change anything (the build step
// makes each of them call forgetReadings first).

// Enough for the texts of a large catalogue; when a memo is full it starts
// afresh.
const ReadingMemoLimit = 20000;

// A memo keyed by text. Not a Map: the engine searches a Map's keys one by one,
// while it finds an object's property through a hash kept on the key string
// itself, so a catalogue's names, asked for at every keystroke, are found at
// once.
class TextMemo {
    constructor(limit) {
        this.limit = limit;
        this.clear();
    }

    get(key) {
        return this.entries[key];
    }

    // Stores value under key and returns it.
    set(key, value) {
        if (this.size >= this.limit)
            this.clear();
        this.entries[key] = value;
        ++this.size;
        return value;
    }

    clear() {
        this.entries = Object.create(null);
        this.size = 0;
    }
}

const characterReadingMemo = new TextMemo(ReadingMemoLimit);
const textReadingMemo = new TextMemo(ReadingMemoLimit);

function forgetReadings() {
    characterReadingMemo.clear();
    textReadingMemo.clear();
}

// Every reading of one character without tone, or the character itself: the
// conversion the library's matcher makes. Kept (and frozen, since callers of
// a reading cache get these lists) unless options.v asks for another ü.
function characterReadings(char, options) {
    const v = options ? options.v : false;
    if (v)
        return pinyin(char, { toneType: "none", multiple: true, type: "array", v: v });
    const known = characterReadingMemo.get(char);
    if (known !== undefined)
        return known;
    const readings = pinyin(char, { toneType: "none", multiple: true, type: "array", v: false });
    return characterReadingMemo.set(char, Object.freeze(readings));
}

// The code a text's character has in its entry when it is a surrogate pair,
// which no keyword letter (one code unit) can equal.
const PairCode = -2;

// The bit of a letter a to z in a set of initials; 0 for any other code.
function initialBit(code) {
    return code >= 97 && code <= 122 ? 1 << (code - 97) : 0;
}

// A text as the matcher sees it with case ignored. Per lower-cased character
// (a surrogate pair is one): its code, its readings, the set of letters a to z
// they begin with, and where it starts in the lower-cased text. For the whole
// text, the letters a to z a match can begin with: its characters and the
// first letters of their readings.
function readTextForMatching(text) {
    const characters = splitString(text.toLowerCase());
    const entry = { codes: [], readings: [], initials: [], offsets: [], openingLetters: 0 };
    let offset = 0;
    for (let c = 0; c < characters.length; ++c) {
        const char = characters[c];
        const code = char.length === 1 ? char.charCodeAt(0) : PairCode;
        const charReadings = characterReadings(char);
        let initials = 0;
        for (let r = 0; r < charReadings.length; ++r)
            initials |= initialBit(charReadings[r].charCodeAt(0));
        entry.codes.push(code);
        entry.readings.push(charReadings);
        entry.initials.push(initials);
        entry.offsets.push(offset);
        entry.openingLetters |= initials | initialBit(code);
        offset += char.length;
    }
    return entry;
}

function textReadings(text) {
    const known = textReadingMemo.get(text);
    return known !== undefined ? known : textReadingMemo.set(text, readTextForMatching(text));
}
