/*
 * Each message is an inline constexpr std::string_view over a string literal, so every translation
 * unit that includes the header shares one definition, and the views point into static storage
 * that lasts for the whole run. Constants marked + name are leading pieces that a caller completes
 * by appending more text. The last group holds fragments whose leading and trailing spaces belong
 * to the text. Spelling, capitals, punctuation and spacing all count, because any changed
 * character changes the exact text compared. The groups follow where a message arises: parsing,
 * interpretation, variables and scripts, data structures, math functions and composed messages.
 */
#pragma once
// Every text the scripting language shows: compile errors, run-time errors of the
// interpreter and the parts of composed error messages. Tests compare against these.

#include <string_view>

namespace velto::msg {

// ---- lexer and parser ---------------------------------------------------------------------
inline constexpr std::string_view kUnexpectedSymbol = "Unexpected symbol.";
// Ends in a colon and a space, so the appended name follows directly with no separator of its own.
inline constexpr std::string_view kUnknownFunction = "Unknown function or script: "; // + name
inline constexpr std::string_view kFunctionNameExpected = "Function name expected.";
inline constexpr std::string_view kOpenParenExpected = "Symbol ( expected.";
inline constexpr std::string_view kCommaOrCloseParenExpected = "Symbol , or ) expected.";
inline constexpr std::string_view kCloseParenExpected = "Symbol ) expected.";
// One text covers both functions and scripts, so it does not say which kind of callee had the
// wrong argument count.
inline constexpr std::string_view kWrongArgumentCount = "Wrong number of arguments to function or script.";
inline constexpr std::string_view kVariableNameExpected = "Variable name expected.";
inline constexpr std::string_view kCommaOrCloseBracketExpected = "Symbol , or ] expected.";
inline constexpr std::string_view kCloseBracketExpected = "Symbol ] expected.";
// The limit on dimensions is stated in the text itself, so changing the supported count means
// changing this text as well.
inline constexpr std::string_view kTooManyDimensions = "Only 1- and 2-dimensional arrays are supported.";
inline constexpr std::string_view kUnexpectedSymbolInExpression = "Unexpected symbol in expression.";
inline constexpr std::string_view kAssignmentOperatorExpected = "Assignment operator expected.";
inline constexpr std::string_view kRedeclareBuiltin = "Cannot redeclare a builtin variable.";
inline constexpr std::string_view kColonExpected = "Symbol : expected.";
inline constexpr std::string_view kOpenBraceExpected = "Symbol { expected.";
inline constexpr std::string_view kCloseBraceExpected = "Symbol } expected.";
inline constexpr std::string_view kUntilExpected = "Keyword until expected.";
inline constexpr std::string_view kUnexpectedEnd = "Unexpected end of code reached.";
inline constexpr std::string_view kProgramEndsEarly = "Program ends before end of the code.";
inline constexpr std::string_view kLeftHandSideReal = "Left hand side must be a real value.";
inline constexpr std::string_view kRecompiling = "Internal Error: Recompiling compiled code.";
// Only the text is given here; whatever depth triggers it is decided where the message is raised.
inline constexpr std::string_view kNestingTooDeep = "Expression or statement nesting too deep.";

// ---- interpreter --------------------------------------------------------------------------
inline constexpr std::string_view kExecutingNonCompiled = "Internal Error: Executing non-compiled code.";
inline constexpr std::string_view kNilInstance = "Internal Error: Executing code for nil instance.";
// Unlike the parser messages, several interpreter messages have no closing period, and the exact
// text keeps that difference.
inline constexpr std::string_view kWrongVariableIndexType = "Wrong type of variable index";
inline constexpr std::string_view kWrongArrayIndexType = "Wrong type of array index";
inline constexpr std::string_view kNegativeArrayIndex = "Negative array index";
// The bound appears literally in the message, so it must be edited together with any check that
// reports it.
inline constexpr std::string_view kArrayIndexTooLarge = "Array index >= 32000";
// Ends in a space so the appended variable name reads on directly.
inline constexpr std::string_view kUnknownVariable = "Unknown variable "; // + name
// Starts with a space so it can follow a name with no extra separator, and it has no final period.
inline constexpr std::string_view kOrIndexOutOfBounds = " or array index out of bounds";
inline constexpr std::string_view kCannotAssign = "Cannot assign to the variable";
inline constexpr std::string_view kWrongUnaryType = "Wrong type of arguments to unary operator.";
inline constexpr std::string_view kWrongTypeAdd = "Wrong type of arguments to +.";
inline constexpr std::string_view kWrongTypeSub = "Wrong type of arguments to -.";
inline constexpr std::string_view kWrongTypeMul = "Wrong type of arguments to *.";
inline constexpr std::string_view kWrongTypeDiv = "Wrong type of arguments to /.";
inline constexpr std::string_view kWrongTypeIntDiv = "Wrong type of arguments to div.";
inline constexpr std::string_view kWrongTypeMod = "Wrong type of arguments to mod.";
// The logical and bitwise operators use "for", while the arithmetic ones above use "to"; each
// wording is part of its exact text.
inline constexpr std::string_view kWrongTypeAnd = "Wrong type of arguments for &&.";
inline constexpr std::string_view kWrongTypeOr = "Wrong type of arguments for ||.";
inline constexpr std::string_view kWrongTypeXor = "Wrong type of arguments for ^^.";
inline constexpr std::string_view kWrongTypeBitOr = "Wrong type of arguments for |.";
inline constexpr std::string_view kWrongTypeBitAnd = "Wrong type of arguments for &.";
inline constexpr std::string_view kWrongTypeBitXor = "Wrong type of arguments for ^.";
inline constexpr std::string_view kWrongTypeShl = "Wrong type of arguments for <<.";
inline constexpr std::string_view kWrongTypeShr = "Wrong type of arguments for >>.";
// Division and modulo by zero have separate texts, so a caller must pick the one for the operator
// that failed.
inline constexpr std::string_view kDivisionByZero = "Division by 0.";
inline constexpr std::string_view kModuloByZero = "Modulo by 0.";
inline constexpr std::string_view kCannotCompare = "Cannot compare arguments.";
inline constexpr std::string_view kStringTooLong = "String too long.";
inline constexpr std::string_view kExpressionExpected = "Expression expected";
inline constexpr std::string_view kBooleanExpected = "Boolean expression expected";
inline constexpr std::string_view kRepeatCountNumber = "Repeat count must be a number";
inline constexpr std::string_view kObjectIdExpected = "Object id expected";
inline constexpr std::string_view kWithGlobal = "Cannot use global in with statement.";
inline constexpr std::string_view kWithLocal = "Cannot use local in with statement.";
inline constexpr std::string_view kCaseOutsideSwitch = "Case statement only allowed inside switch statement.";
// The literal is split across two source lines only for length; the text is one sentence with no
// break in it.
inline constexpr std::string_view kDefaultOutsideSwitch =
    "Default statement only allowed inside switch statement.";
inline constexpr std::string_view kStatementExpected = "Statement expected.";
inline constexpr std::string_view kTooManyNestedCalls = "Too many nested calls; the stack would overflow.";

// ---- variables, functions and scripts -----------------------------------------------------
inline constexpr std::string_view kTooManyVariables = "INTERNAL ERROR: Adding too many variables";
// The angle brackets are part of each placeholder text, which stands in place of a name in output.
inline constexpr std::string_view kUnknownBuiltinName = "<unknown built-in variable>";
inline constexpr std::string_view kUnknownVariableName = "<unknown variable>";
inline constexpr std::string_view kUndefinedName = "<undefined>";
// The existing note gives the assembly: script name, a colon, a carriage return, then the message.
inline constexpr std::string_view kInScript = "In script "; // + name + ":" + CR + message
// Same text as kNumberTextError but a separate constant, so either can change without touching the
// other.
inline constexpr std::string_view kScriptResultError = "ERROR";
// Ends in a space before the appended script name; the three variants below carry no name and no
// trailing space.
inline constexpr std::string_view kCompilationErrorScript = "COMPILATION ERROR in Script: "; // + name
inline constexpr std::string_view kCompilationErrorString = "COMPILATION ERROR in string to be executed";
inline constexpr std::string_view kCompilationErrorFile = "COMPILATION ERROR in file to be executed";
inline constexpr std::string_view kCompilationErrorAction = "COMPILATION ERROR in code action";
// Script and file get separate texts, so the caller chooses by what it tried to run.
inline constexpr std::string_view kNonExistingScript = "Trying to execute non-existing script.";
inline constexpr std::string_view kNonExistingFile = "Trying to execute non-existing file.";

// ---- data structures ----------------------------------------------------------------------
inline constexpr std::string_view kNoDataStructure = "Data structure with index does not exist.";
// Carries no size; the limit it reports is the one checked where grids are resized or read.
inline constexpr std::string_view kGridTooLarge = "Grid size too large.";

// ---- math, string and date functions ------------------------------------------------------
inline constexpr std::string_view kSqrtNegative = "Cannot apply sqrt to negative number.";
// Each math function has its own text naming it, with its parentheses, so the failing function can
// be read from the message.
inline constexpr std::string_view kErrorInExp = "Error in function exp().";
inline constexpr std::string_view kErrorInLn = "Error in function ln().";
inline constexpr std::string_view kErrorInLog2 = "Error in function log2().";
inline constexpr std::string_view kErrorInLog10 = "Error in function log10().";
inline constexpr std::string_view kErrorInLogn = "Error in function logn().";
inline constexpr std::string_view kErrorInPower = "Error in function power().";
inline constexpr std::string_view kErrorInArcsin = "Error in function arcsin().";
inline constexpr std::string_view kErrorInArccos = "Error in function arccos().";
inline constexpr std::string_view kErrorInArctan = "Error in function arctan().";
inline constexpr std::string_view kErrorInArctan2 = "Error in function arctan2().";
inline constexpr std::string_view kErrorInReal = "Error in function real().";
// The text of a number that cannot be written.
inline constexpr std::string_view kNumberTextError = "ERROR";

// ---- composed error messages --------------------------------------------------------------
inline constexpr std::string_view kErrorInCodeAtLine = "Error in code at line ";
// Has no leading space, only a trailing one, so whatever precedes it must supply its own
// separator.
inline constexpr std::string_view kAtPosition = "at position ";
inline constexpr std::string_view kErrorInExpression = "Error in expression:";
// Spaces on both sides let it sit between two other pieces of text.
inline constexpr std::string_view kExpressionPosition = " position ";
// The trailing space separates the prefix from the text that follows.
inline constexpr std::string_view kFatalPrefix = "FATAL ";
// No trailing space, unlike the pieces that follow, which each end in one.
inline constexpr std::string_view kErrorIn = "ERROR in";
// These pieces each end in a space so a number or name can follow directly.
inline constexpr std::string_view kActionNumber = "action number ";
inline constexpr std::string_view kOfEvent = "of ";
inline constexpr std::string_view kForObject = "for object ";
inline constexpr std::string_view kAtTimeStep = "at time step ";
inline constexpr std::string_view kOfTimeLine = "of time line ";

} // namespace velto::msg
