// Node, attribute and XPath operations.
#include "XmlTestSupport.h"

namespace WrBaseMSXMLNodesTest {
namespace {

// Releases a handle at the end of a scope.
template <class T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
    // Taken as an out pointer again, the handle lets go of what it held.
    T** operator&() {
        if (p)
            p->Release();
        p = nullptr;
        return &p;
    }
    operator T*() const { return p; }
    T* operator->() const { return p; }
};

// Each test starts from a fresh bridge whose new document holds only the element "batch", so an
// untouched tree saves as "<batch/>\r\n".
class DomBridgeNodes : public ::testing::Test {
protected:
    void SetUp() override {
        xml.CreateDocument();
        xml.CreateRoot("batch", &root);
    }
    // Passing nullptr saves the whole document; the saved text ends in "\r\n", as every expected
    // string here shows.
    CString Text() { return xml.SaveXmlContentToString(nullptr); }
    CWrBaseMSXML xml;
    Held<IXMLDOMElement> root;
};

// For a node that is not an element the name is the DOM's fixed one, such as "#text", "#comment"
// or "#document".
CString NameOf(IXMLDOMNode* node) {
    CString name;
    CWrBaseMSXML::GetName(node, name);
    return name;
}

TEST_F(DomBridgeNodes, TextValuesJoinInOneTextNode) {
    Held<IXMLDOMElement> sheet;
    xml.AddElement(root, "sheet", &sheet);
    xml.SetTextValue(sheet, "Иван");
    xml.SetTextValue(sheet, 12L);
    xml.SetCDATAValue(sheet, "a]]>b");
    xml.SetTextValue(sheet, true);
    // Each plain value adds to the sheet's one text node, so "Иван", 12 and true (written "1")
    // read as "Иван121". The CDATA section stays after that node. On output its "]]>" is split
    // across two sections: "a]]" and ">b".
    EXPECT_EQ(Text(), "<batch><sheet>Иван121<![CDATA[a]]]]><![CDATA[>b]]></sheet></batch>\r\n");

    CString text;
    EXPECT_TRUE(xml.GetTextValue(sheet, text, "default"));
    EXPECT_EQ(text, "Иван121");
    // The CDATA value reads back whole as "a]]>b", not in the two pieces that appear in the saved
    // text.
    xml.GetCDATAValue(sheet, text);
    EXPECT_EQ(text, "a]]>b");
    EXPECT_TRUE(CWrBaseMSXML::HasCDATA(sheet));

    // A CDATA section that held "]]>" reads back the same after a round trip through text.
    CWrBaseMSXML again;
    again.CreateDocument();
    again.LoadFromString(Text());
    // The reload must give the same text again, so the split form is stable.
    EXPECT_EQ(again.SaveXmlContentToString(nullptr), Text());
}

TEST_F(DomBridgeNodes, NumbersAreWrittenAndReadAsTheCLibraryDoes) {
    Held<IXMLDOMElement> e;
    xml.AddElement(root, "e", &e);
    xml.SetAttributeValue(e, "d", 1.5);
    xml.SetAttributeValue(e, "b", false);
    xml.SetAttributeValue(e, "l", -7L);
    // Writing an existing attribute changes its value but keeps its place: d stays first in the
    // output.
    xml.SetAttributeValue(e, "d", -0.25);  // overwrites
    // Only the double quotes and <&> are escaped in the saved value; the apostrophe stays as it
    // is.
    xml.SetAttributeValue(e, "s", "О'Брайен \"Кузя\" <&>");
    EXPECT_EQ(Text(),
              "<batch><e d=\"-0.250000\" b=\"0\" l=\"-7\" s=\"О'Брайен &quot;Кузя&quot; "
              "&lt;&amp;&gt;\"/></batch>\r\n");

    double d = 0;
    long l = 0;
    bool b = true;
    CString s = "unchanged";
    CWrBaseMSXML::GetAttributeValue(e, "d", d);
    CWrBaseMSXML::GetAttributeValue(e, "l", l);
    CWrBaseMSXML::GetAttributeValue(e, "b", b);
    EXPECT_EQ(d, -0.25);
    EXPECT_EQ(l, -7);
    EXPECT_FALSE(b);
    // A missing attribute leaves a string untouched, but it resets a long to 0: l held -7 and
    // reads 0 afterwards.
    CWrBaseMSXML::GetAttributeValue(e, "missing", s);
    EXPECT_EQ(s, "unchanged");
    CWrBaseMSXML::GetAttributeValue(e, "missing", l);
    EXPECT_EQ(l, 0);
    EXPECT_TRUE(CWrBaseMSXML::HasAttribute(e, "s"));
    EXPECT_FALSE(CWrBaseMSXML::HasAttribute(e, "missing"));

    struct Case {
        const char* text;
        long asLong;
        double asDouble;
        bool asBool;
    } cases[] = {{"12abc", 12, 12, true},
                 {" 2.75", 2, 2.75, true},
                 {"0", 0, 0, false},
                 {"x", 0, 0, false},
                 {"-3e2", -3, -300, true}};
    for (const auto& c : cases) {
        Held<IXMLDOMElement> v;
        xml.AddElement(root, "v", &v);
        xml.SetTextValue(v, c.text);
        // The start values differ from every expected result, and asBool starts as the opposite,
        // so a read that writes nothing fails the check.
        long asLong = 99;
        double asDouble = 99;
        bool asBool = !c.asBool;
        // The text is parsed as the C library parses numbers. "12abc" stops at the letter and
        // gives 12. " 2.75" skips the space, gives 2 as a long and 2.75 as a double. "-3e2" gives
        // -3 and -300. In these cases the bool is true exactly where the number is not zero.
        EXPECT_TRUE(xml.GetTextValue(v, asLong, 5L)) << c.text;
        EXPECT_TRUE(xml.GetTextValue(v, asDouble, 5.0)) << c.text;
        EXPECT_TRUE(xml.GetTextValue(v, asBool, true)) << c.text;
        EXPECT_EQ(asLong, c.asLong) << c.text;
        EXPECT_EQ(asDouble, c.asDouble) << c.text;
        EXPECT_EQ(asBool, c.asBool) << c.text;
    }
    long missing = 0;
    // e has attributes but no text, so the read returns false and stores the default, 5.
    EXPECT_FALSE(xml.GetTextValue(e, missing, 5L));
    EXPECT_EQ(missing, 5);
    CString none;
    EXPECT_FALSE(xml.GetTextValue(e, none, "default"));
    EXPECT_EQ(none, "default");
}

TEST_F(DomBridgeNodes, DeclarationStandsWhereItWasAdded) {
    // With no arguments the declaration goes after the existing root, so it is saved last.
    xml.AddProcessingInstruction();
    Held<IXMLDOMComment> comment;
    xml.AddComment(root, "комментарий", &comment);
    EXPECT_EQ(Text(),
              "<batch><!--комментарий--></batch>\r\n"
              "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\r\n");

    CWrBaseMSXML other;
    other.CreateDocument();
    Held<IXMLDOMProcessingInstruction> pi;
    // Added before any root exists, the declaration comes first, where a parser expects it.
    other.AddProcessingInstruction(nullptr, nullptr, &pi);
    other.CreateRoot("r");
    EXPECT_EQ(other.SaveXmlContentToString(nullptr),
              "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\r\n<r/>\r\n");
    EXPECT_EQ(NameOf(pi), "xml");
    Held<IXMLDOMNode> first;
    // The document's first child is the declaration, which reports the processing-instruction
    // type.
    CWrBaseMSXML::GetFirstChild(other.GetDocument(), &first);
    DOMNodeType type = NODE_INVALID;
    CWrBaseMSXML::GetType(first, type);
    EXPECT_EQ(type, NODE_PROCESSING_INSTRUCTION);
}

TEST_F(DomBridgeNodes, AddElementUnderNullParentGivesTwoMessagesInnermostFirst) {
    // The failure from AddChild is listed first, followed by the message AddElement adds when it
    // catches it.
    EXPECT_EQ(RaisedBy([&] { xml.AddElement(nullptr, "лист"); }),
              (std::vector<std::string>{
                  Message("Ошибка добавления вершины в дерево.", "Параметр задан неверно.",
                          "CWrBaseMSXML::AddChild"),
                  Message("Ошибка создания объекта \"лист\".", "", "CWrBaseMSXML::AddElement")}));
    // A second document element and a bad name are refused the same way.
    EXPECT_EQ(RaisedBy([&] { xml.CreateRoot("again"); }).size(), 2u);
    // An invalid name fails while the element is being created, before any attach, so only
    // AddElement's message is raised.
    EXPECT_EQ(
        RaisedBy([&] { xml.AddElement(root, "a b"); }),
        std::vector<std::string>{Message("Ошибка создания объекта \"a b\".",
                                         "Параметр задан неверно.", "CWrBaseMSXML::AddElement")});
    // A bridge that never created a document refuses with "Недопустимый указатель".
    CWrBaseMSXML none;
    EXPECT_EQ(
        RaisedBy([&] { none.AddElement(root, "x"); }),
        std::vector<std::string>{Message("Ошибка создания объекта \"x\".", "Недопустимый указатель",
                                         "CWrBaseMSXML::AddElement")});
    // This static check raises a message with empty text and only the description.
    EXPECT_EQ(RaisedBy([&] { CWrBaseMSXML::HasChildNodes(nullptr); }),
              std::vector<std::string>{
                  Message("", "Параметр задан неверно.", "CWrBaseMSXML::HasChildNodes")});
    // None of the refused calls changed the tree.
    EXPECT_EQ(Text(), "<batch/>\r\n");
}

TEST_F(DomBridgeNodes, WalkingAndTypedInterfaces) {
    // Loading replaces the fixture's document; r is the new root.
    xml.LoadFromString("<r a=\"1\"><x/>text<![CDATA[c]]><!--m--><y><x/></y></r>");
    Held<IXMLDOMElement> r;
    xml.GetRoot(&r);
    Held<IXMLDOMNodeList> children;
    CWrBaseMSXML::GetChildNodes(r, &children);
    long length = 0;
    CWrBaseMSXML::GetNodeListLength(children, length);
    // ASSERT stops the test here, so the loop below cannot index past the five expected names.
    ASSERT_EQ(length, 5);
    const char* names[] = {"x", "#text", "#cdata-section", "#comment", "y"};
    const DOMNodeType types[] = {NODE_ELEMENT, NODE_TEXT, NODE_CDATA_SECTION, NODE_COMMENT,
                                 NODE_ELEMENT};
    for (long i = 0; i < length; ++i) {
        Held<IXMLDOMNode> node;
        CWrBaseMSXML::GetNodeFromList(children, i, &node);
        EXPECT_EQ(NameOf(node), names[i]);
        DOMNodeType type = NODE_INVALID;
        CWrBaseMSXML::GetType(node, type);
        EXPECT_EQ(type, types[i]);
    }
    Held<IXMLDOMNode> past;
    // An index past the end gives a null node, not an error.
    CWrBaseMSXML::GetNodeFromList(children, 5, &past);
    EXPECT_EQ(past.p, nullptr);

    Held<IXMLDOMNode> first, last, right, left, parent, none;
    CWrBaseMSXML::GetFirstChild(r, &first);
    CWrBaseMSXML::GetLastChild(r, &last);
    CWrBaseMSXML::GetRightSibling(first, &right);
    CWrBaseMSXML::GetLeftSibling(first, &none);
    CWrBaseMSXML::GetLeftSibling(last, &left);
    // The root's parent is the document node itself.
    CWrBaseMSXML::GetParent(r, &parent);
    EXPECT_EQ(NameOf(right), "#text");
    EXPECT_EQ(NameOf(left), "#comment");
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(NameOf(parent), "#document");
    EXPECT_FALSE(CWrBaseMSXML::HasChildNodes(first));
    EXPECT_TRUE(CWrBaseMSXML::HasChildNodes(last));

    Held<IXMLDOMElement> asElement;
    Held<IXMLDOMText> cdataAsText;
    Held<IXMLDOMNode> cdata;
    CWrBaseMSXML::GetNodeAsElement(first, &asElement);
    CWrBaseMSXML::GetPathedNode(r, "text()[2]", &cdata);  // XPath sees CDATA as text
    EXPECT_EQ(NameOf(cdata), "#cdata-section");
    // A CDATA section also answers to the text interface.
    CWrBaseMSXML::GetNodeAsText(cdata, &cdataAsText);
    EXPECT_NE(cdataAsText.p, nullptr);
    IXMLDOMComment* wrong = nullptr;
    // Asking an element for the comment interface raises, and the out pointer stays null.
    EXPECT_EQ(RaisedBy([&] { CWrBaseMSXML::GetNodeAsComment(first, &wrong); }),
              std::vector<std::string>{
                  Message("Ошибка получения у вершины интерфейса вершины типа COMMENT_NODE.",
                          "Интерфейс не поддерживается", "CWrBaseMSXML::GetNodeAsComment")});
    EXPECT_EQ(wrong, nullptr);

    // An attribute has a value but neither siblings nor a parent.
    Held<IXMLDOMNode> attribute, attributeParent;
    CWrBaseMSXML::GetPathedNode(r, "@a", &attribute);
    CWrBaseMSXML::GetParent(attribute, &attributeParent);
    EXPECT_EQ(attributeParent.p, nullptr);
    // Saving an attribute node gives name="value" only.
    EXPECT_EQ(xml.SaveXmlContentToString(attribute), "a=\"1\"");

    Held<IXMLDOMNodeList> xs;
    // The search reaches every depth: the x under r and the x inside y make 2; "*" also counts y,
    // making 3.
    xml.GetElementsByTagName(r, "x", &xs);
    CWrBaseMSXML::GetNodeListLength(xs, length);
    EXPECT_EQ(length, 2);
    xml.GetElementsByTagName(r, "*", &xs);
    CWrBaseMSXML::GetNodeListLength(xs, length);
    EXPECT_EQ(length, 3);
}

// Values from outside go into selections as literals or variables: quotes, Cyrillic and text
// that looks like XPath select only what they spell.
TEST_F(DomBridgeNodes, SelectionWithQuotedAndCyrillicValues) {
    xml.LoadFromString(
        "<r><p name=\"О'Брайен &quot;Кузя&quot;\">1</p><p name=\"Иванов\">2</p>"
        "<p name=\"x' or '1'='1\">3</p><p name=\"'\">4</p></r>");
    const char* values[] = {"О'Брайен \"Кузя\"", "Иванов", "x' or '1'='1", "'"};
    const char* expected[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        Held<IXMLDOMNode> byLiteral, byVariable;
        // XPathLiteral turns each value into a literal the expression can hold, even when the
        // value contains both kinds of quote.
        CString expression = "/r/p[@name=" + CWrBaseMSXML::XPathLiteral(values[i]) + "]";
        CWrBaseMSXML::GetPathedNode(xml.GetDocument(), expression, &byLiteral);
        // The braced pairs bind $name to the raw value, so the value is never parsed as XPath.
        CWrBaseMSXML::GetPathedNode(xml.GetDocument(), "/r/p[@name=$name]", {{"name", values[i]}},
                                    &byVariable);
        ASSERT_NE(byLiteral.p, nullptr) << values[i];
        ASSERT_NE(byVariable.p, nullptr) << values[i];
        Held<IXMLDOMElement> element;
        CWrBaseMSXML::GetNodeAsElement(byVariable, &element);
        CString text;
        xml.GetTextValue(element, text);
        EXPECT_EQ(text, expected[i]);
        // Both routes must select the very same p.
        EXPECT_EQ(xml.SaveXmlContentToString(byLiteral), xml.SaveXmlContentToString(byVariable));
    }
    Held<IXMLDOMNodeList> all;
    // Only "Иванов" is excluded, so 3 of the 4 p remain.
    CWrBaseMSXML::GetPathedNodeList(xml.GetDocument(), "//p[@name != $n]", {{"n", "Иванов"}}, &all);
    long length = 0;
    CWrBaseMSXML::GetNodeListLength(all, length);
    EXPECT_EQ(length, 3);

    Held<IXMLDOMNode> none;
    // A path that matches nothing gives null without raising.
    CWrBaseMSXML::GetPathedNode(xml.GetDocument(), "/r/q", &none);
    EXPECT_EQ(none.p, nullptr);
    // A broken expression, an expression that yields a number instead of nodes, and an unbound
    // variable all raise the same single message.
    for (const char* bad : {"/r/p[", "count(/r/p)", "$undefined"})
        EXPECT_EQ(
            RaisedBy([&] { CWrBaseMSXML::GetPathedNode(xml.GetDocument(), bad, &none); }),
            std::vector<std::string>{Message("Ошибка получения вершины.", "Неопознанная ошибка",
                                             "CWrBaseMSXML::GetPathedNode")})
            << bad;
}

// Handles keep their nodes alive: after a removal or a reload they are still safe to use.
TEST_F(DomBridgeNodes, HandlesOutliveRemovalAndReload) {
    Held<IXMLDOMElement> a, b, c;
    xml.AddElement(root, "a", &a);
    xml.AddElement(root, "b", &b);
    xml.AddElement(a, "c", &c);
    xml.SetTextValue(c, "текст");
    Held<IXMLDOMText> text;
    CString value;
    // The detached subtree stays alive through the c handle, and its text still reads.
    CWrBaseMSXML::DeleteChild(root, a);
    EXPECT_EQ(Text(), "<batch><b/></batch>\r\n");
    EXPECT_TRUE(xml.GetTextValue(c, value));
    EXPECT_EQ(value, "текст");

    // A removed node may come back in another place; a node may not hold its own ancestor.
    CWrBaseMSXML::ReplaceChild(root, b, a);
    EXPECT_EQ(Text(), "<batch><a><c>текст</c></a></batch>\r\n");
    // root is an ancestor of a, so placing it under a is refused.
    EXPECT_EQ(RaisedBy([&] { CWrBaseMSXML::ReplaceChild(a, c, root); }),
              std::vector<std::string>{Message("Ошибка замены вершины.", "Параметр задан неверно.",
                                               "CWrBaseMSXML::ReplaceChild")});
    // c is a grandchild of root, not its child, so the delete is refused.
    EXPECT_EQ(
        RaisedBy([&] { CWrBaseMSXML::DeleteChild(root, c); }),
        std::vector<std::string>{Message("Ошибка удаления вершины.", "Параметр задан неверно.",
                                         "CWrBaseMSXML::DeleteChild")});

    // The value of an attribute can be replaced while a handle holds its old text.
    xml.SetAttributeValue(c, "k", "old");
    Held<IXMLDOMNode> attribute, oldText;
    CWrBaseMSXML::GetPathedNode(c, "@k", &attribute);
    // The attribute's first child is the text node that holds its value.
    CWrBaseMSXML::GetFirstChild(attribute, &oldText);
    // The new value goes into a new text node; the handle still holds "old".
    xml.SetAttributeValue(c, "k", "new");
    EXPECT_EQ(xml.SaveXmlContentToString(oldText), "old");
    EXPECT_EQ(xml.SaveXmlContentToString(attribute), "k=\"new\"");

    // After the reload, c still reads from the former tree.
    xml.LoadFromString("<other/>");
    EXPECT_TRUE(xml.GetTextValue(c, value));
    EXPECT_EQ(value, "текст");
    // Nodes of the former tree cannot be hung into the new one.
    EXPECT_EQ(RaisedBy([&] { xml.AddElement(b, "x"); }).size(), 2u);
    // The refused add leaves the new document as loaded.
    EXPECT_EQ(Text(), "<other/>\r\n");
}

}  // namespace
}  // namespace WrBaseMSXMLNodesTest
