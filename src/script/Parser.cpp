// Phase 3: recursive descent over the converted tokens, building the tree.
//
// Semicolons are optional separators: after every statement all following `;` are skipped.
// Nesting of statements and expressions is limited (kMaxNesting, and the native stack), so
// hostile or generated code cannot overflow the stack; the tree's long left-leaning operator
// chains are walked without recursion by the later phases.

#include "script/Compiler.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

namespace velto {

namespace {

// Moves a cursor through the token list and appends nodes to the tree as it descends. Each parse
// method returns a node index or kNoNode. Once the diagnostics have failed, every caller returns
// kNoNode at once, so parsing unwinds after the first error without building more.
class Parser {
public:
    // The tokens must end with an EndOfText token. The engine supplies the argument counts for
    // calls and the stack check that Nest uses.
    Parser(ScriptEngine& engine, const std::vector<Token>& tokens, Tree& tree, Diagnostics& diag)
        : m_engine(engine), m_tokens(tokens), m_tree(tree), m_diag(diag) {}

    // program -> EOF | block EOF | { statement } EOF
    // A braced program is parsed as a statement, so semicolons after its `}` are skipped as
    // after any statement; anything else after it is an error.
    std::int32_t Program() {
        // Empty input yields a single EmptyProgram node at the end token's position.
        if (Cur().kind == tok::EndOfText) return m_tree.Add(node::EmptyProgram, 0, Cur().position);
        if (Cur().kind == tok::Begin) {
            // Statement sends the `{` to Block and then skips trailing semicolons. So `{ a = 1 };`
            // is accepted, but `{ a = 1 } b = 2` fails with kProgramEndsEarly at b.
            const std::int32_t root = Statement();
            if (Failed()) return kNoNode;
            if (Cur().kind != tok::EndOfText) return Error(msg::kProgramEndsEarly);
            return root;
        }
        // Without a leading brace, the program is an implicit block positioned at its first token.
        const std::int32_t block = m_tree.Add(node::Block, 0, Cur().position);
        while (Cur().kind != tok::EndOfText) {
            const std::int32_t s = Statement();
            if (Failed()) return kNoNode;
            m_tree[block].children.push_back(s);
        }
        return block;
    }

    // expression code -> EOF | expression (anything after it is ignored)
    std::int32_t ExpressionCode() {
        // Empty expression code becomes the constant 0.
        if (Cur().kind == tok::EndOfText) {
            const std::int32_t zero = m_tree.Add(node::Constant, 0, Cur().position);
            m_tree[zero].value = Value(0.0);
            return zero;
        }
        // Tokens after the expression are left unread, so `1 2` yields the constant 1.
        return Expression();
    }

private:
    // Counts one level of nesting for as long as it lives.
    class Nest {
    public:
        // The depth rises even when the limit is hit, and the destructor lowers it again, so every
        // Nest leaves m_depth as it found it. The constructor only records the error; callers must
        // test Failed themselves.
        explicit Nest(Parser& p) : m_p(p) {
            if (++m_p.m_depth > kMaxNesting || m_p.m_engine.Stack().Low()) m_p.Error(msg::kNestingTooDeep);
        }
        ~Nest() { --m_p.m_depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& m_p;
    };

    // m_pos stays at or before the final EndOfText token, so Cur always reads an element of the
    // list.
    const Token& Cur() const { return m_tokens[m_pos]; }
    // The list ends with the end token, which is never passed.
    void Advance() {
        if (m_tokens[m_pos].kind != tok::EndOfText) ++m_pos;
    }
    bool Failed() const { return m_diag.Failed(); }
    // Reports at the current token.
    std::int32_t Error(std::string_view message) {
        // Returns kNoNode so that callers can write `return Error(...)`. The position is the token
        // the parser stopped at, which may lie after where the construct began.
        m_diag.Error(Cur().position, message);
        return kNoNode;
    }
    std::int32_t Add(std::int32_t kind, std::int32_t op, std::int32_t position,
                     std::vector<std::int32_t> children) {
        const std::int32_t n = m_tree.Add(kind, op, position);
        m_tree[n].children = std::move(children);
        return n;
    }
    std::int32_t Constant(Value value, std::int32_t position) {
        const std::int32_t n = m_tree.Add(node::Constant, 0, position);
        m_tree[n].value = std::move(value);
        return n;
    }

    // ---- statements --------------------------------------------------------------------------

    // statement -> (call | block | if | while | do | for | repeat | exit | break | continue |
    //               with | return | switch | case | default | var | globalvar | ';' | assignment)
    //              { ';' }
    std::int32_t Statement() {
        // Depth is checked before the token is read, so a statement nested too deeply reports at
        // its first token.
        Nest nest(*this);
        if (Failed()) return kNoNode;
        const Token& t = Cur();
        const std::int32_t pos = t.position;
        std::int32_t result = kNoNode;
        switch (t.kind) {
        case tok::EndOfText:
            // Reached when text such as `if x` or `while x` ends before the statement it needs.
            return Error(msg::kUnexpectedEnd);
        case tok::Function:
            result = Call();
            break;
        case tok::Begin:
            result = Block();
            break;
        case tok::If: {
            // if expression [then] statement [else statement]
            Advance();
            const std::int32_t cond = Expression();
            if (Failed()) return kNoNode;
            // `then` is optional. The inner Statement takes any `else` that follows it first, so
            // an `else` binds to the nearest unmatched `if`.
            if (Cur().kind == tok::Then) Advance();
            const std::int32_t then = Statement();
            if (Failed()) return kNoNode;
            std::vector<std::int32_t> children{cond, then};
            if (Cur().kind == tok::Else) {
                Advance();
                const std::int32_t otherwise = Statement();
                if (Failed()) return kNoNode;
                children.push_back(otherwise);
            }
            result = Add(node::If, 0, pos, std::move(children));
            break;
        }
        case tok::While:
        case tok::With: {
            // while expression [do] statement;  with expression [do] statement
            const std::int32_t kind = t.kind == tok::While ? node::While : node::With;
            Advance();
            const std::int32_t head = Expression();
            if (Failed()) return kNoNode;
            if (Cur().kind == tok::Do) Advance();
            const std::int32_t body = Statement();
            if (Failed()) return kNoNode;
            result = Add(kind, 0, pos, {head, body});
            break;
        }
        case tok::Do: {
            // do statement until expression
            Advance();
            const std::int32_t body = Statement();
            if (Failed()) return kNoNode;
            // Unlike `then` and `do`, `until` is required.
            if (Cur().kind != tok::Until) return Error(msg::kUntilExpected);
            Advance();
            const std::int32_t cond = Expression();
            if (Failed()) return kNoNode;
            result = Add(node::Do, 0, pos, {body, cond});
            break;
        }
        case tok::For: {
            // for '(' statement [';'] expression [';'] statement ')' statement
            Advance();
            if (Cur().kind != tok::OpenParen) return Error(msg::kOpenParenExpected);
            Advance();
            const std::int32_t init = Statement();
            if (Failed()) return kNoNode;
            if (Cur().kind == tok::Semicolon) Advance();
            const std::int32_t cond = Expression();
            if (Failed()) return kNoNode;
            // Semicolons between the parts are optional. Because init and step are full
            // statements, `for (i = 0 i < 3 i += 1)` parses the same as the form with semicolons.
            if (Cur().kind == tok::Semicolon) Advance();
            const std::int32_t step = Statement();
            if (Failed()) return kNoNode;
            if (Cur().kind != tok::CloseParen) return Error(msg::kCloseParenExpected);
            Advance();
            const std::int32_t body = Statement();
            if (Failed()) return kNoNode;
            // The children are {init, cond, step, body}, in that order.
            result = Add(node::For, 0, pos, {init, cond, step, body});
            break;
        }
        case tok::Repeat: {
            // repeat expression statement
            Advance();
            // The count is followed directly by the body with no separator: in `repeat 3 x += 1`
            // the count expression stops at x.
            const std::int32_t count = Expression();
            if (Failed()) return kNoNode;
            const std::int32_t body = Statement();
            if (Failed()) return kNoNode;
            result = Add(node::Repeat, 0, pos, {count, body});
            break;
        }
        case tok::Exit:
        case tok::Break:
        case tok::Continue: {
            const std::int32_t kind = t.kind == tok::Exit    ? node::Exit
                                      : t.kind == tok::Break ? node::Break
                                                             : node::Continue;
            Advance();
            // These keywords take no operand.
            result = Add(kind, 0, pos, {});
            break;
        }
        case tok::Return: {
            // return expression
            Advance();
            // An expression is required. A bare `return;` fails in Primary with
            // kUnexpectedSymbolInExpression.
            const std::int32_t value = Expression();
            if (Failed()) return kNoNode;
            result = Add(node::Return, 0, pos, {value});
            break;
        }
        case tok::Switch:
            result = Switch();
            break;
        // `case` and `default` are parsed as ordinary statements wherever they occur. Switch only
        // collects them among its children, in source order.
        case tok::Case: {
            // case expression ':'
            Advance();
            const std::int32_t value = Expression();
            if (Failed()) return kNoNode;
            if (Cur().kind != tok::Colon) return Error(msg::kColonExpected);
            Advance();
            result = Add(node::Case, 0, pos, {value});
            break;
        }
        case tok::Default:
            // default ':'
            Advance();
            if (Cur().kind != tok::Colon) return Error(msg::kColonExpected);
            Advance();
            result = Add(node::Default, 0, pos, {});
            break;
        case tok::Var:
        case tok::GlobalVar:
            result = Declaration();
            break;
        case tok::Semicolon:
            Advance();
            // A lone `;` at the start of a statement becomes an Empty node; any `;` after it are
            // skipped below.
            result = Add(node::Empty, 0, pos, {});
            break;
        default:
            // Anything else must start an assignment, whose target is parsed as a postfix
            // expression.
            result = Assignment();
            break;
        }
        // Every `;` after a statement is consumed here, so the caller next sees the following
        // statement, a `}` or a `)`.
        if (Failed()) return kNoNode;
        while (Cur().kind == tok::Semicolon) Advance();
        return result;
    }

    // block -> '{' { statement } '}'
    std::int32_t Block() {
        // Entered with Cur on `{`; the node takes that token's position.
        const std::int32_t block = m_tree.Add(node::Block, 0, Cur().position);
        Advance();
        while (Cur().kind != tok::End) {
            // Running out of tokens inside the braces is reported at the end of the text.
            if (Cur().kind == tok::EndOfText) return Error(msg::kCloseBraceExpected);
            const std::int32_t s = Statement();
            if (Failed()) return kNoNode;
            m_tree[block].children.push_back(s);
        }
        // Consumes the `}`. The calling Statement then skips any semicolons after it.
        Advance();
        return block;
    }

    // switch -> 'switch' expression '{' { statement } '}'
    std::int32_t Switch() {
        const std::int32_t pos = Cur().position;
        Advance();
        const std::int32_t value = Expression();
        if (Failed()) return kNoNode;
        // The braces are mandatory. A switch without them fails at the token after the value.
        if (Cur().kind != tok::Begin) return Error(msg::kOpenBraceExpected);
        Advance();
        // Child 0 is the switched value; the rest are the body statements, labels included.
        std::vector<std::int32_t> children{value};
        while (Cur().kind != tok::End) {
            if (Cur().kind == tok::EndOfText) return Error(msg::kCloseBraceExpected);
            const std::int32_t s = Statement();
            if (Failed()) return kNoNode;
            children.push_back(s);
        }
        Advance();
        return Add(node::Switch, 0, pos, std::move(children));
    }

    // declaration -> ('var' | 'globalvar') { variable [','] }
    std::int32_t Declaration() {
        // A `var` or `globalvar` with no names after it gives a declaration node with no children.
        const std::int32_t kind = Cur().kind == tok::Var ? node::Var : node::GlobalVar;
        const std::int32_t decl = m_tree.Add(kind, 0, Cur().position);
        Advance();
        while (Cur().kind == tok::Variable) {
            // Built-in variables cannot be declared, and the error points at the offending name.
            if (VariableTable::IsBuiltinIndex(Cur().index)) return Error(msg::kRedeclareBuiltin);
            // Each name becomes a Constant node whose op holds the variable index; its value is
            // not set here.
            const std::int32_t name = m_tree.Add(node::Constant, Cur().index, Cur().position);
            m_tree[decl].children.push_back(name);
            Advance();
            // Commas are optional, so `var a b` declares both names.
            if (Cur().kind == tok::Comma) Advance();
        }
        return decl;
    }

    // assignment -> postfix assignop expression
    std::int32_t Assignment() {
        const std::int32_t target = Postfix();
        if (Failed()) return kNoNode;
        // A target such as the constant in `1 = 2` fails here, reported at the token after the
        // target.
        if (m_tree[target].kind != node::Variable) return Error(msg::kVariableNameExpected);
        // Only `=` and the seven compound forms are accepted here. Inside expressions, `=` means
        // equality instead (see BinaryLevel).
        const std::int32_t op = Cur().kind;
        switch (op) {
        case tok::Assign:
        case tok::AddAssign:
        case tok::SubAssign:
        case tok::MulAssign:
        case tok::DivAssign:
        case tok::OrAssign:
        case tok::AndAssign:
        case tok::XorAssign:
            break;
        default:
            return Error(msg::kAssignmentOperatorExpected);
        }
        Advance();
        const std::int32_t value = Expression();
        if (Failed()) return kNoNode;
        // The node keeps the operator's token kind in op and sits at the target's position, not
        // the operator's.
        return Add(node::Assign, op, m_tree[target].position, {target, value});
    }

    // ---- expressions -------------------------------------------------------------------------

    // Binding levels, loosest first; all binary levels are left-associative.
    static int BinaryLevel(std::int32_t kind) {
        // Level 0 means the token is not a binary operator and ends the chain. For example, `a + b
        // * c < d and e` groups as ((a + (b * c)) < d) and e.
        switch (kind) {
        case tok::And:
        case tok::Or:
        case tok::Xor:
            return 1;
        case tok::Less:
        case tok::LessEqual:
        case tok::Equal:
        case tok::Assign: // a single `=` also compares
        case tok::NotEqual:
        case tok::GreaterEqual:
        case tok::Greater:
            return 2;
        case tok::BitOr:
        case tok::BitAnd:
        case tok::BitXor:
            return 3;
        case tok::Shl:
        case tok::Shr:
            return 4;
        case tok::Plus:
        case tok::Minus:
            return 5;
        case tok::Times:
        case tok::Slash:
        case tok::Div:
        case tok::Mod:
            return 6;
        default:
            return 0;
        }
    }
    // Binary(7) ends the chain of levels and parses a unary operand; it is one past the tightest
    // binary level.
    static constexpr int kUnaryLevel = 7;

    // expression -> binary(1)
    std::int32_t Expression() {
        // One Nest covers a whole expression. The seven Binary levels under it add native frames
        // but no depth count.
        Nest nest(*this);
        if (Failed()) return kNoNode;
        return Binary(1);
    }

    // binary(n) -> binary(n+1) { op(n) binary(n+1) };  binary(7) -> unary
    std::int32_t Binary(int level) {
        if (level == kUnaryLevel) return Unary();
        // The loop below gives left associativity: `a - b - c` builds a node whose left child is
        // the node for `a - b`, with no extra recursion per operator.
        std::int32_t left = Binary(level + 1);
        if (Failed()) return kNoNode;
        while (BinaryLevel(Cur().kind) == level) {
            std::int32_t op = Cur().kind;
            // Inside an expression, a single `=` is stored as Equal, so `if a = 1` compares.
            if (op == tok::Assign) op = tok::Equal;
            Advance();
            const std::int32_t right = Binary(level + 1);
            if (Failed()) return kNoNode;
            // A binary node sits where its left operand starts.
            left = Add(node::Binary, op, m_tree[left].position, {left, right});
        }
        return left;
    }

    // unary -> ('!' | 'not' | '-' | '+' | '~') unary | postfix
    std::int32_t Unary() {
        // Unary operators chain by recursion, each level counted by its own Nest. Because the
        // operand comes from Unary and not Binary, `-a * b` groups as (-a) * b.
        const std::int32_t kind = Cur().kind;
        if (kind != tok::Not && kind != tok::Minus && kind != tok::Plus && kind != tok::BitNot)
            return Postfix();
        Nest nest(*this);
        if (Failed()) return kNoNode;
        // A unary node sits at its operator token, unlike a binary node, which sits at its left
        // operand.
        const std::int32_t pos = Cur().position;
        Advance();
        const std::int32_t operand = Unary();
        if (Failed()) return kNoNode;
        return Add(node::Unary, kind, pos, {operand});
    }

    // postfix -> primary { '.' variable }; `a.b.c` is c of (b of a)
    std::int32_t Postfix() {
        std::int32_t result = Primary();
        if (Failed()) return kNoNode;
        // Each member access deepens the tree, so it counts as nesting.
        int added = 0;
        while (Cur().kind == tok::Dot) {
            ++added;
            // The depth is raised by hand rather than with Nest, because these levels must outlive
            // each pass of the loop. added undoes all of them at the end, including after an
            // error.
            if (++m_depth > kMaxNesting) {
                Error(msg::kNestingTooDeep);
                break;
            }
            Advance();
            // Variable gives the member a placeholder specifier in child 0, which is replaced by
            // the chain so far. In `a.b.c`, b's child 0 becomes a and c's becomes b.
            const std::int32_t member = Variable();
            if (Failed()) break;
            m_tree[member].children[0] = result;
            result = member;
        }
        m_depth -= added;
        return Failed() ? kNoNode : result;
    }

    // primary -> '(' expression ')' | constant | call | variable
    std::int32_t Primary() {
        switch (Cur().kind) {
        case tok::OpenParen: {
            Advance();
            const std::int32_t inner = Expression();
            if (Failed()) return kNoNode;
            if (Cur().kind != tok::CloseParen) return Error(msg::kCloseParenExpected);
            Advance();
            // Parentheses add no node of their own; the inner expression's node is returned as is.
            return inner;
        }
        case tok::Constant: {
            const std::int32_t n = Constant(Cur().value, Cur().position);
            Advance();
            return n;
        }
        case tok::Function:
            return Call();
        case tok::Variable:
            return Variable();
        default:
            // Tokens such as `)`, `;` or a keyword where an operand should start end up here.
            return Error(msg::kUnexpectedSymbolInExpression);
        }
    }

    // call -> function '(' [ expression { ',' expression } [','] ] ')'
    std::int32_t Call() {
        if (Cur().kind != tok::Function) return Error(msg::kFunctionNameExpected);
        const std::int32_t function = Cur().index;
        // The node's op is the function index, and its children become the argument expressions.
        const std::int32_t call = m_tree.Add(node::Call, function, Cur().position);
        Advance();
        if (Cur().kind != tok::OpenParen) return Error(msg::kOpenParenExpected);
        Advance();
        std::vector<std::int32_t> args;
        // A trailing comma is allowed, so `f(a,)` has one argument. Reaching the end of the text
        // stops the loop and is reported below.
        while (Cur().kind != tok::CloseParen && Cur().kind != tok::EndOfText) {
            args.push_back(Expression());
            if (Failed()) return kNoNode;
            if (Cur().kind == tok::Comma) {
                Advance();
            } else if (Cur().kind != tok::CloseParen && Cur().kind != tok::EndOfText) {
                return Error(msg::kCommaOrCloseParenExpected);
            }
        }
        if (Cur().kind == tok::EndOfText) return Error(msg::kCloseParenExpected);
        // The count is checked only after the whole list is read, so the error points at the `)`.
        // kAnyArgumentCount accepts any count up to kMaxCallArguments.
        const int declared = m_engine.ArgumentCount(function);
        const auto count = static_cast<int>(args.size());
        if (count > kMaxCallArguments || (declared != kAnyArgumentCount && count != declared)) {
            return Error(msg::kWrongArgumentCount);
        }
        Advance();
        m_tree[call].children = std::move(args);
        return call;
    }

    // variable -> name [ '[' [ expression { ',' expression } [','] ] ']' ]
    // Child 0 is the instance specifier, -6 until a member access or the `var` check replaces it.
    std::int32_t Variable() {
        if (Cur().kind != tok::Variable) return Error(msg::kVariableNameExpected);
        const std::int32_t pos = Cur().position;
        const std::int32_t var = m_tree.Add(node::Variable, Cur().index, pos);
        // Every variable gets this placeholder first, so child 0 always exists before Postfix
        // overwrites it.
        const std::int32_t none = Constant(Value(static_cast<double>(kNoSpecifier)), pos);
        m_tree[var].children.push_back(none);
        Advance();
        // Without brackets, the node has only the specifier child.
        if (Cur().kind != tok::OpenBracket) return var;
        Advance();
        std::vector<std::int32_t> indexes;
        // The same list rules as Call apply: a trailing comma is allowed, and `a[]` gives no
        // index.
        while (Cur().kind != tok::CloseBracket && Cur().kind != tok::EndOfText) {
            indexes.push_back(Expression());
            if (Failed()) return kNoNode;
            if (Cur().kind == tok::Comma) {
                Advance();
            } else if (Cur().kind != tok::CloseBracket && Cur().kind != tok::EndOfText) {
                return Error(msg::kCommaOrCloseBracketExpected);
            }
        }
        if (Cur().kind == tok::EndOfText) return Error(msg::kCloseBracketExpected);
        Advance();
        // The limit is checked after the `]` is consumed, so `a[1,2,3]` reports at the token after
        // it. On success, the indexes follow the specifier as children 1 and 2.
        if (indexes.size() > 2) return Error(msg::kTooManyDimensions);
        for (std::int32_t i : indexes) m_tree[var].children.push_back(i);
        return var;
    }

    ScriptEngine& m_engine;
    const std::vector<Token>& m_tokens;
    // Index of the current token; only Advance moves it.
    std::size_t m_pos = 0;
    Tree& m_tree;
    Diagnostics& m_diag;
    // Nesting depth shared by Nest and Postfix, compared against kMaxNesting.
    int m_depth = 0;
};

} // namespace

bool Parse(ScriptEngine& engine, const std::vector<Token>& tokens, bool isExpression, Tree& tree,
           Diagnostics& diag) {
    Parser parser(engine, tokens, tree, diag);
    // The tree keeps any nodes added before an error. Success is read from diag, not from the
    // root, which is kNoNode after most errors.
    tree.root = isExpression ? parser.ExpressionCode() : parser.Program();
    return !diag.Failed();
}

} // namespace velto
