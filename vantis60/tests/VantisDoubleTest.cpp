/*
 * Checks VantisDouble by driving the Vantis wrappers against it, built from page data, as the
 * package loading and the error viewer do. Each test keeps its wrappers in an inner block so that,
 * once they are gone, the double can confirm every reference it handed out was released. The first
 * test also compares the double's ordered call log with the exact walk expected. The last test
 * ties registration under kProgId to the double's lifetime.
 */
#include "VantisDouble.h"

#include <gtest/gtest.h>

#include "IVantisApp.h"
#include "IVantisBatchDoc.h"
#include "IVantisBatchPage.h"
#include "IVantisBatchPages.h"
#include "IVantisField.h"
#include "IVantisFields.h"
#include "IVantisTextDoc.h"
#include "IVantisTextWnd.h"
#include "VariantArray.h"

using VantisTest::PageData;
using VantisTest::VantisDouble;

namespace {

// Page 11 has text and two fields in a fixed order, so value element 1 is "77". Page 12 has no
// text. The tests reach them as positions 1 and 2 through PageNumber.
std::vector<PageData> TwoPages() {
    PageData first;
    first.number = 11;
    first.imageFileName = "0011.tif";
    first.textFileName = "0011.txt";
    first.blockTemplateName = "Бланк ответов";
    first.fields = {{"Б12", "5"}, {"КодРегиона", "77"}};
    PageData blank;
    blank.number = 12;
    blank.hasText = FALSE;
    return {first, blank};
}

}  // namespace

// The package loading's walk through a batch, as the double answers it.
TEST(VantisDouble, AnswersTheBatchWalk) {
    VantisDouble vantis(TwoPages());
    {
        // The wrappers live only in this block, so they are all destroyed before AllReleased is
        // checked after it.
        IVantisApp app;
        // Creation by kProgId reaches the double only while it is registered, which the last test
        // checks.
        ASSERT_TRUE(app.CreateDispatch(VantisTest::kProgId));
        IVantisBatchDoc doc(app.GetBatchDocument());
        IVantisBatchPages pages(doc.GetPages());
        ASSERT_EQ(pages.GetCount(), 2);
        // PageNumber turns position 1 into page number 11, and Item is then asked for that page.
        IVantisBatchPage page(pages.Item(pages.PageNumber(1)));
        EXPECT_TRUE(page.GetHasText());
        EXPECT_STREQ(page.GetBlockTemplateName(), "Бланк ответов");
        pages.OpenPage(11, 0, 1, 0);
        IVantisTextWnd window(doc.GetTextWindow());
        IVantisTextDoc text(window.GetTextDocument());
        VARIANT names, values;
        text.GetFieldsAndValues(&names, &values);
        // There is one name per field of page 11, so two here.
        ASSERT_EQ(names.GetArray().GetCount(), 2u);
        Variant value;
        ASSERT_EQ(values.GetArray().GetElement(1, &value), S_OK);
        EXPECT_STREQ(value.GetText(), "77");
        // Setting -1 leaves no page open, which the double then reports as -1.
        pages.SetCurrentPage(-1);
        EXPECT_EQ(vantis.OpenPage(), -1);

        IVantisBatchPage blank(pages.Item(pages.PageNumber(2)));
        EXPECT_FALSE(blank.GetHasText());
        // Position 3 is past the two pages. The call still appears as the last PageNumber entry in
        // the expected log.
        EXPECT_THROW(pages.PageNumber(3), _com_error);
    }
    EXPECT_TRUE(vantis.AllReleased());
    // Page members are logged with the page number, so the entries for page 11 and page 12 can be
    // told apart.
    const std::vector<CString> expected = {
        "Application.BatchDocument",
        "BatchDocument.Pages",
        "BatchPages.Count",
        "BatchPages.PageNumber",
        "BatchPages.Item",
        "BatchPage 11.HasText",
        "BatchPage 11.BlockTemplateName",
        "BatchPages.OpenPage",
        "BatchDocument.TextWindow",
        "TextWindow.TextDocument",
        "TextDocument.GetFieldsAndValues",
        "BatchPages.CurrentPage",
        "BatchPages.PageNumber",
        "BatchPages.Item",
        "BatchPage 12.HasText",
        "BatchPages.PageNumber",
    };
    EXPECT_EQ(vantis.CallNames(), expected);
}

// The error viewer's pointing at a field.
TEST(VantisDouble, ActivatesAFieldByName) {
    VantisDouble vantis(TwoPages());
    {
        // The application object here comes from the double directly rather than through creation
        // by kProgId.
        IVantisApp app(vantis.NewAppReference());
        IVantisBatchDoc doc(app.GetBatchDocument());
        IVantisBatchPages(doc.GetPages()).OpenPage(11, 1, 1, 1);
        IVantisTextDoc text(doc.GetTextDocument());
        IVantisFields fields(text.GetFields());
        IVantisField field(fields.GetFieldByName("Б12"));
        field.Activate();
        EXPECT_STREQ(vantis.ActiveField(), "Б12");
        EXPECT_STREQ(field.GetText(), "5");
        try {
            // An unknown field name must come back as E_INVALIDARG, not as an empty field.
            fields.GetFieldByName("Нет");
            FAIL() << "no exception";
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), E_INVALIDARG);
        }
    }
    EXPECT_TRUE(vantis.AllReleased());
}

// Constructing the double registers kProgId, and destroying it withdraws the registration.
TEST(VantisDouble, RegisteredOnlyWhileAlive) {
    {
        VantisDouble vantis;
        EXPECT_TRUE(ObjectFactory::IsRegistered(VantisTest::kProgId));
    }
    EXPECT_FALSE(ObjectFactory::IsRegistered(VantisTest::kProgId));
}
