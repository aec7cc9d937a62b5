// Pointer arrays: growth, cursor rules, Move, deletion order of each variant and Sort's exact
// order. Elements record their destruction, so every test also sees what was deleted.
#include "foundation/PtrArray.h"
#include "foundation/ItemRefArray.h"
#include "foundation/Object.h"
#include "foundation/PlainPtrArray.h"
#include "foundation/PtrList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An element named by one letter (or a key and a tag) that logs its name when it is deleted.
class Recorded : public Object {
public:
    Recorded(std::string name, std::string* log, int key = 0)
        : m_name(std::move(name)), m_log(log), m_key(key) {}
    // Runs during deletion, so the log has to outlive the element.
    ~Recorded() override { *m_log += m_name; }

    const std::string& Name() const { return m_name; }
    int Key() const { return m_key; }

private:
    std::string m_name;
    // Not owned. The tests pass the fixture's m_deleted.
    std::string* m_log;
    int m_key;
};

// Fills an array with one element per letter of names.
class PtrArrayTest : public testing::Test {
protected:
    // The array takes over each new element and deletes it, so tests do not free what they add
    // here.
    void Fill(PtrArray<Recorded>& array, const std::string& names) {
        for (char name : names) {
            array.Add(new Recorded(std::string(1, name), &m_deleted));
        }
    }

    // Calls Name on every element, so the array must hold no null when this is used.
    static std::string Names(const PtrArray<Recorded>& array) {
        std::string names;
        for (const Recorded* element : array) {
            names += element->Name();
        }
        return names;
    }

    // A fixture member is destroyed after the locals of the test body, so arrays there can still
    // log from their destructors.
    std::string m_deleted;
};

// An empty array already has room for eight. The ninth add doubles that to 16, the 17th to 32 and
// the 33rd to 64.
TEST_F(PtrArrayTest, CapacityDoublesFromEight) {
    const struct {
        int adds;
        int capacity;
    } cases[] = {{0, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64}};
    for (const auto& c : cases) {
        m_deleted.clear();
        PtrArray<Recorded> array;
        // The 36 letters cover the longest case of 33, and all differ, so an element misplaced
        // during growth shows in the order.
        const std::string names =
            std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ").substr(0, c.adds);
        Fill(array, names);
        EXPECT_EQ(array.Capacity(), c.capacity) << c.adds << " adds";
        EXPECT_EQ(array.Count(), c.adds);
        EXPECT_EQ(Names(array), names) << c.adds << " adds: order after growth";
        // This is an index, so it is -1 when nothing was added.
        EXPECT_EQ(array.LastAdded(), c.adds - 1);
    }
}

TEST_F(PtrArrayTest, IndexOfFindsTheFirstOfTheSamePointer) {
    PtrArray<Recorded> array;
    EXPECT_EQ(array.IndexOf(nullptr), -1) << "empty array";
    Fill(array, "ab");
    Recorded* twice = new Recorded("c", &m_deleted);
    array.Add(twice);
    array.Add(nullptr);
    // Lives on the stack and is only searched for. The array would delete it if it were added.
    Recorded outside("x", &m_deleted);
    EXPECT_EQ(array.IndexOf(twice), 2);
    EXPECT_EQ(array.IndexOf(nullptr), 3) << "a null element is stored like any other";
    EXPECT_EQ(array.IndexOf(&outside), -1);
    array.SetAt(3, twice);
    EXPECT_EQ(array.IndexOf(twice), 2) << "added twice: the first index";
    // The array deletes what each slot points to, so leaving the pointer in both 2 and 3 would
    // delete it twice.
    array.SetAt(3, nullptr);
}

TEST_F(PtrArrayTest, GetAtAndSetAtMoveTheCursorOnlyInside) {
    const struct {
        int index;
        bool inside;
    } cases[] = {{0, true}, {2, true}, {3, false}, {-1, false}, {100, false}};
    for (const auto& c : cases) {
        m_deleted.clear();
        PtrArray<Recorded> array;
        Fill(array, "abc");
        // Parks the cursor on 1, so that a refused index can be seen to leave it there.
        array.GetAt(1);
        Recorded* got = array.GetAt(c.index);
        EXPECT_EQ(got != nullptr, c.inside) << "GetAt " << c.index;
        EXPECT_EQ(array.Cursor(), c.inside ? c.index : 1) << "GetAt " << c.index;

        Recorded* replacement = new Recorded("z", &m_deleted);
        // SetAt drops the old pointer without deleting it, so it is fetched first and deleted
        // below. When the index is refused, the replacement still belongs to the test and is
        // deleted instead.
        Recorded* replaced = c.inside ? array.GetAt(c.index) : nullptr;
        array.SetAt(c.index, replacement);
        EXPECT_EQ(array.IndexOf(replacement), c.inside ? c.index : -1) << "SetAt " << c.index;
        EXPECT_EQ(m_deleted, "") << "SetAt deletes nothing";
        delete replaced;
        if (!c.inside) {
            delete replacement;
        }
    }
}

// Removing at or before the cursor moves it back by one: from 3, removing index 1 or 3 gives 2,
// while removing index 5 leaves 3. A cursor of -1 stays -1 and does not sink to -2.
TEST_F(PtrArrayTest, RemoveAtDeletesAndCursorFollows) {
    const struct {
        const char* name;
        int cursor;
        int index;
        const char* remaining;
        const char* deleted;
        int cursorAfter;
    } cases[] = {
        {"before the cursor", 3, 1, "acdef", "b", 2},
        {"after the cursor", 3, 5, "abcde", "f", 3},
        {"at the cursor", 3, 3, "abcef", "d", 2},
        {"first with no cursor", -1, 0, "bcdef", "a", -1},
        {"index -1 of a missing element", 3, -1, "abcdef", "", 3},
        {"index at the count", 3, 6, "abcdef", "", 3},
    };
    for (const auto& c : cases) {
        m_deleted.clear();
        PtrArray<Recorded> array;
        Fill(array, "abcdef");
        // For the case with no cursor this index is refused, which leaves the cursor of the newly
        // filled array.
        array.GetAt(c.cursor);
        array.RemoveAt(c.index);
        EXPECT_EQ(Names(array), c.remaining) << c.name;
        EXPECT_EQ(m_deleted, c.deleted) << c.name;
        EXPECT_EQ(array.Cursor(), c.cursorAfter) << c.name;
    }
}

// The target is the element's final index, and those in between shift by one: moving E from 4 to 1
// gives AEBCD. A target equal to the count is refused, as is an element the array does not hold.
TEST_F(PtrArrayTest, MoveKeepsTheOthersInOrder) {
    const struct {
        int from;
        int to;
        bool moved;
        const char* order;
    } cases[] = {
        {4, 1, true, "AEBCD"},   {0, 4, true, "BCDEA"},  {2, 2, true, "ABCDE"},
        {1, 0, true, "BACDE"},   {4, 5, false, "ABCDE"}, {0, -1, false, "ABCDE"},
        {-1, 2, false, "ABCDE"},
    };
    for (const auto& c : cases) {
        m_deleted.clear();
        PtrArray<Recorded> array;
        Fill(array, "ABCDE");
        Recorded outside("x", &m_deleted);
        // This GetAt moves the cursor too, so it has to come before the one that sets it to 3.
        Recorded* element = c.from < 0 ? &outside : array.GetAt(c.from);
        array.GetAt(3);
        EXPECT_EQ(array.Move(element, c.to), c.moved) << c.from << " to " << c.to;
        EXPECT_EQ(Names(array), c.order) << c.from << " to " << c.to;
        // The cursor is an index and does not follow its element: after moving 4 to 1, index 3
        // holds C where it held D.
        EXPECT_EQ(array.Cursor(), 3) << "Move leaves the cursor";
    }
}

// Nine elements push the capacity to 16, so shrinking back to 8 would be noticed.
TEST_F(PtrArrayTest, DeleteAllGoesLastFirstAndKeepsCapacity) {
    PtrArray<Recorded> array;
    Fill(array, "abcdefghi");
    array.GetAt(3);
    array.DeleteAll();
    EXPECT_EQ(m_deleted, "ihgfedcba");
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Cursor(), -1);
    EXPECT_EQ(array.Capacity(), 16);
    Fill(array, "j");
    EXPECT_EQ(Names(array), "j") << "usable after DeleteAll";
}

TEST_F(PtrArrayTest, DestructorDeletesWhatIsLeftLastFirst) {
    {
        PtrArray<Recorded> array;
        Fill(array, "abc");
        // Deleting null does nothing, so this slot leaves no letter in the log.
        array.Add(nullptr);
    }
    EXPECT_EQ(m_deleted, "cba");
}

// The array owns a small record for each AddRef, not the object behind it. Adding a twice makes
// two records, so IndexOfObject gives the first while IndexOf can still find the third by its own
// address.
TEST_F(PtrArrayTest, ItemRefArrayLeavesTheObjectsAlive) {
    Recorded a("a", &m_deleted);
    Recorded b("b", &m_deleted);
    {
        ItemRefArray<Recorded> refs;
        refs.AddRef(&a);
        refs.AddRef(&b);
        refs.AddRef(&a);
        EXPECT_EQ(refs.IndexOfObject(&b), 1);
        EXPECT_EQ(refs.IndexOfObject(&a), 0);
        EXPECT_EQ(refs.IndexOf(refs.GetAt(2)), 2) << "IndexOf compares the records";
        refs.RemoveAt(0);
        // The records left are for b and a, so the second reference to a has moved from 2 to 1.
        EXPECT_EQ(refs.IndexOfObject(&a), 1);
        refs.DeleteAll();
        // Leaves one record for the destructor, so that path is checked against the log as well.
        refs.AddRef(&b);
    }
    EXPECT_EQ(m_deleted, "");
}

TEST_F(PtrArrayTest, PlainPtrArrayFreesRecords) {
    struct Rectangle {
        int left, top, right, bottom;
    };
    PlainPtrArray<Rectangle> rectangles;
    for (int i = 0; i < 10; ++i) {
        rectangles.Add(new Rectangle{i, i, i + 1, i + 1});
    }
    rectangles.RemoveAt(4);
    // Record 5 has slid into the freed place.
    EXPECT_EQ(rectangles.GetAt(4)->left, 5);
    rectangles.DeleteAll();
    EXPECT_EQ(rectangles.Count(), 0);
}

TEST_F(PtrArrayTest, PtrListDeletesItsElementsThroughTheBase) {
    PtrList<Recorded>* list = new PtrList<Recorded>;
    Fill(list->Items(), "ab");
    delete list;
    EXPECT_EQ(m_deleted, "ba");
}

// Answers greater when the key of the left element is larger.
class KeyOrder : public Delegate {
public:
    // Keeps a reference, so the comparator must not outlive its array.
    explicit KeyOrder(PtrArray<Recorded>& array) : m_array(array) {}
    // Sort offers the pair through Left and Right and takes the answer from SetGreater; the event
    // arguments are not used. The comparison is strict, so equal keys count as not greater and are
    // not exchanged.
    void Invoke(const EventArgs&) override {
        m_array.SetGreater(m_array.Left()->Key() > m_array.Right()->Key());
    }
    // The clone answers into the same array, not into a copy.
    Delegate* Clone() const override { return new KeyOrder(m_array); }

private:
    PtrArray<Recorded>& m_array;
};

// In the equal-keys case, gap 3 compares 1a with 0 and gives 0, 2, 1b, 1a. Gap 1 then moves 1b
// before 2 and 1a between them, which ends as 0, 1b, 1a, 2 with the last store at index 2. An
// element is stored even when it stays put, so three sorted elements leave the cursor on 2 and a
// single one on 0.
TEST_F(PtrArrayTest, SortIsShellSortWithGapsThreeAndOne) {
    struct Element {
        const char* name;
        int key;
    };
    const struct {
        const char* name;
        std::vector<Element> input;
        const char* order;
        int cursor;
    } cases[] = {
        {"distinct keys", {{"5", 5}, {"1", 1}, {"4", 4}, {"2", 2}, {"3", 3}}, "12345", 2},
        // The gap-3 pass carries 1a past the equal 1b.
        {"equal keys", {{"1a", 1}, {"2", 2}, {"1b", 1}, {"0", 0}}, "01b1a2", 2},
        {"already sorted", {{"1", 1}, {"2", 2}, {"3", 3}}, "123", 2},
        {"reversed", {{"4", 4}, {"3", 3}, {"2", 2}, {"1", 1}}, "1234", 3},
        {"one element", {{"1", 1}}, "1", 0},
        {"empty: no store moves the cursor", {}, "", -1},
    };
    for (const auto& c : cases) {
        m_deleted.clear();
        PtrArray<Recorded> array;
        for (const Element& e : c.input) {
            array.Add(new Recorded(e.name, &m_deleted, e.key));
        }
        // Made anew for each case because the answer has to go into the array being sorted.
        KeyOrder order(array);
        array.SetComparator(&order);
        array.Sort();
        EXPECT_EQ(Names(array), c.order) << c.name;
        EXPECT_EQ(array.Cursor(), c.cursor) << c.name << ": cursor at the last store";
        EXPECT_EQ(m_deleted, "") << c.name << ": sorting deletes nothing";
    }
}

TEST_F(PtrArrayTest, SortWithoutComparatorKeepsTheOrder) {
    PtrArray<Recorded> array;
    Fill(array, "cab");
    array.Sort();
    EXPECT_EQ(Names(array), "cab");
}

} // namespace
