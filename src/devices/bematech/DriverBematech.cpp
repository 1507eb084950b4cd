/*
 * Drives the printer through functions looked up by name in the maker's library. Operations that
 * print or program describe themselves as a Comando, and executar checks that the printer is on,
 * sends the command, keeps the returned code in m_ultimoRetorno and lets AnalisaRetorno judge it.
 * Readings fill a buffer or a number of their own and pass through the same judgement, answering
 * empty, zero or no value when they fail. Closing the port or a linked receipt is written out
 * separately, because there a code of 1 is accepted without that judgement.
 */
#include "devices/bematech/DriverBematech.h"

#include "devices/BibliotecaFabricante.h"
#include "devices/DataEcf.h"
#include "devices/bematech/FuncoesBematech.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <functional>
#include <optional>

namespace pellurix {

namespace {
constexpr int kColunasDriverBematech = 48;

// A text argument of the library: Windows-1252, NUL-terminated, writable.
QByteArray texto(const QString& valor, int maximo = -1)
{
    // The cut is made before the conversion, so the limit counts characters of the original text.
    // The default of -1 sends the text whole.
    return paraWin1252(maximo < 0 ? valor : valor.left(maximo));
}

// Amounts "0.00" and quantities "0.000" with the workstation's decimal comma.
QString numero(const Decimal& valor, int casas)
{
    // Halves round up: 1.2345 with three places becomes "1,235".
    return valor.toString(casas, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

char* argumento(QByteArray& b)
{
    // data() on a non-const array detaches it, so whatever the library writes stays in this copy.
    // The pointer is valid only while that array lives and is not resized.
    return b.data();
}
// Overload that lets numbers pass unchanged, so chamada can expand texts and integers with the
// same expression.
int argumento(int i)
{
    return i;
}

void mostrarDriverBematech(PainelStatus* painel, const QString& texto)
{
    if (painel)
        painel->mostrar(texto);
}

// A piece of the closing message: padded with blanks and cut to the printer's 48 columns.
QString coluna(const QString& texto)
{
    return Completa_Direita(QStringLiteral(" "), texto, kColunasDriverBematech);
}
} // namespace

// One library command and how the driver judges it.
struct DriverBematech::Comando {
    using Envio = std::function<std::optional<int>(BibliotecaFabricante&)>;
    Comando(const char* nome_, Envio enviar_, bool estrito_ = false, bool limparPainel_ = false, QString sucesso_ = {},
        QString falha_ = {})
        : nome(nome_)
        , enviar(std::move(enviar_))
        , estrito(estrito_)
        , limparPainel(limparPainel_)
        , sucesso(std::move(sucesso_))
        , falha(std::move(falha_))
    {
    }
    // Used for judging the answer only; the function called is the one named in chamada, so both
    // places must receive the same name.
    const char* nome;
    // Returns the library's code, or nothing when the function was not found and no command was
    // sent.
    Envio enviar;
    // Handed on unchanged as the last argument of AnalisaRetorno.
    bool estrito;
    // Blanks the panel before the printer is checked, so the previous message disappears even when
    // the printer turns out to be off.
    bool limparPainel;
    // Shown after every accepted command, so an empty text clears the panel instead of leaving the
    // old message.
    QString sucesso;
    QString falha; // panel text on a refused answer
};

namespace {
// Calls the named function of type F with the arguments (texts as QByteArray, numbers as int); nothing
// when the library lacks it (already told).
template <class F, class... Argumentos>
std::function<std::optional<int>(BibliotecaFabricante&)> chamada(const char* nome, Argumentos... argumentos)
{
    // The arguments are captured by copy because the command runs later, when the caller's
    // temporaries are gone. The lambda is mutable because the library takes writable char pointers
    // into those copies. The function is looked up only when the command is sent, which in
    // executar comes after the printer check.
    return [=](BibliotecaFabricante& biblioteca) mutable -> std::optional<int> {
        F* funcao = biblioteca.funcao<F>(nome);
        if (!funcao)
            return std::nullopt;
        return funcao(argumento(argumentos)...);
    };
}
} // namespace

DriverBematech::DriverBematech()
    : DriverBematech(std::make_unique<BibliotecaFabricante>(1, QStringLiteral("BEMAFI32.DLL")))
{
}

DriverBematech::DriverBematech(std::unique_ptr<BibliotecaFabricante> biblioteca)
    : m_biblioteca(std::move(biblioteca))
{
}

DriverBematech::~DriverBematech() = default;

// Stops at the first step that fails. Nothing is sent to a printer that fails the check, and when
// the library lacks the function no code is stored, so m_ultimoRetorno is not that command's
// answer.
bool DriverBematech::executar(PainelStatus* painel, const Comando& comando)
{
    if (comando.limparPainel)
        mostrarDriverBematech(painel, QString());
    if (!VerificaLigada(painel, false))
        return false;
    const std::optional<int> codigo = comando.enviar(*m_biblioteca);
    if (!codigo)
        return false;
    m_ultimoRetorno = *codigo;
    if (!AnalisaRetorno(QString::fromLatin1(comando.nome), m_ultimoRetorno, comando.estrito)) {
        // Without a failure text of its own, a refused command leaves the panel as it is here.
        if (!comando.falha.isEmpty())
            mostrarDriverBematech(painel, comando.falha);
        return false;
    }
    mostrarDriverBematech(painel, comando.sucesso);
    return true;
}

// Reads one text of a fixed width from the library. It does not check whether the printer is on;
// numeroCupom and contadorReducaoZ do so before calling it.
std::optional<QByteArray> DriverBematech::ler(const char* funcao, int tamanho)
{
    // Filled with blanks so that places the library leaves untouched can be trimmed away by the
    // caller.
    QByteArray buffer(tamanho, ' ');
    auto* ler = m_biblioteca->funcao<bematech::UmTexto>(funcao);
    if (!ler)
        return std::nullopt;
    m_ultimoRetorno = ler(buffer.data());
    if (!AnalisaRetorno(QString::fromLatin1(funcao), m_ultimoRetorno, false))
        return std::nullopt;
    // The library writes at most the buffer; a NUL ends its text.
    return buffer.left(int(qstrnlen(buffer.constData(), size_t(tamanho))));
}

// ---- the coupon ----

bool DriverBematech::abrirPorta()
{
    return executar(
        nullptr, { bematech::AbrePortaSerial, chamada<bematech::SemArgumentos>(bematech::AbrePortaSerial), true });
}

bool DriverBematech::fecharPorta()
{
    // The port is closed on the printer's own library; a closed port has no status to read.
    if (!m_biblioteca->carregada())
        return true;
    auto* fecha = m_biblioteca->funcao<bematech::SemArgumentos>(bematech::FechaPortaSerial);
    if (!fecha)
        return false;
    m_ultimoRetorno = fecha();
    // Only 1 means closed. Any other code gives false without a message from here.
    return m_ultimoRetorno == 1;
}

bool DriverBematech::abreCupom(PainelStatus* painel, const QString& cpfCnpj)
{
    // A coupon left open is used as it is; a printer that is off or does not answer is told once.
    mostrarDriverBematech(painel, QString());
    if (!VerificaLigada(painel, false))
        return false;
    const std::optional<bool> aberto = lerCupomAberto();
    // No answer is not the same as no open coupon. Going on would send an opening command to a
    // printer whose state is unknown.
    if (!aberto)
        return false;
    // The CPF/CNPJ passed in is not sent in this case, and the panel stays blank.
    if (*aberto)
        return true;
    return executar(painel,
        { bematech::AbreCupom, chamada<bematech::UmTexto>(bematech::AbreCupom, texto(cpfCnpj, 29)), false, true,
            QStringLiteral("CUPOM FISCAL INICIADO COM SUCESSO!") });
}

bool DriverBematech::vendeItem(PainelStatus* painel, const ItemCupom& item)
{
    // Cut once here so that the panel names the product exactly as it was sent to the printer.
    const QString descricao = item.descricao.left(29);
    // "F" announces a fractional quantity, sent with three decimals, and the 2 is the number of
    // decimals in the unit price. The last two texts state a discount of zero percent. A quantity
    // of 1.5 at 10 goes out as "1,500" and "10,00".
    return executar(painel,
        { bematech::VendeItemNome,
            chamada<bematech::VendeItem>(bematech::VendeItemNome, texto(item.codigo, 13), texto(descricao),
                texto(item.aliquota, 2), texto(QStringLiteral("F")), texto(numero(item.quantidade, 3)), 2,
                texto(numero(item.valorUnitario, 2)), texto(QStringLiteral("%")), texto(QStringLiteral("0000"))),
            false, true, QStringLiteral("PRODUTO ") + descricao + QStringLiteral(" IMPRESSO COM SUCESSO!") });
}

// The flag alone decides the kind: -5 with desconto false is sent as "A", "$" and "5,00", a
// surcharge of five.
bool DriverBematech::iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor)
{
    // The kind says discount or surcharge; the printer takes the amount without its sign.
    return executar(painel,
        { bematech::IniciaFechamentoCupom,
            chamada<bematech::TresTextos>(bematech::IniciaFechamentoCupom,
                texto(desconto ? QStringLiteral("D") : QStringLiteral("A")), texto(QStringLiteral("$")),
                texto(numero(valor.abs(), 2))),
            false, true, QStringLiteral("FECHAMENTO INICIADO COM SUCESSO!") });
}

// The library call takes only the form's name and the amount, so the index and the extra text are
// not sent.
bool DriverBematech::efetuaFormaPagamento(PainelStatus* painel, const QString& /*indiceEcf*/, const QString& nome,
    const QString& /*textoExtra*/, const Decimal& valor)
{
    // The name is cut before it is tested, so one whose first 16 characters are blank is refused
    // even if text follows.
    const QString forma = nome.left(16);
    if (forma.trimmed().isEmpty()) {
        // executar is not reached on this path, so the panel has to be cleared here.
        mostrarDriverBematech(painel, QString());
        ExibeMsg(QStringLiteral("Nome plano junto ao ECF deve ser configurado.|Nome plano junto ao ECF = \"") + forma
                + QLatin1Char('"'),
            QStringLiteral("ECF - PLANO DE PAGAMENTO"), MsgErro);
        return false;
    }
    return executar(painel,
        { bematech::EfetuaFormaPagamento,
            chamada<bematech::DoisTextos>(bematech::EfetuaFormaPagamento, texto(forma), texto(numero(valor, 2))), false,
            true, QStringLiteral("FORMA DE PAGAMENTO REGISTRADA COM SUCESSO!") });
}

// Builds the closing message as one text without line breaks. Each piece is made exactly 48
// columns wide, and that width is what puts it on a line of its own; a piece of another width
// would shift all that follow.
bool DriverBematech::terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& f)
{
    // One of the two is enough: "Centro", "Goiania" and "GO" give "Centro, Goiania GO", while a
    // blank district leaves the line starting with the comma.
    const bool comLocal = !(f.bairro + f.cidade).trimmed().isEmpty();
    const QString linhaA
        = comLocal ? f.bairro + QStringLiteral(", ") + f.cidade + QLatin1Char(' ') + f.estado : f.linhaTributos;
    // The taxes line moves up when there is no location, and dashes fill its place, so the message
    // keeps the same number of lines.
    const QString linhaB = comLocal ? f.linhaTributos : QString(kColunasDriverBematech, QLatin1Char('-'));
    // Each ten-character label leaves 38 columns for its value, and the rest is cut. The footers
    // are appended as they come, without padding, so they must arrive with their full width.
    const QString mensagem = coluna(QStringLiteral("Cliente.: ") + f.cliente)
        + coluna(QStringLiteral("CPF/CNPJ: ") + f.cpfCnpj) + coluna(QStringLiteral("Vendedor: ") + f.vendedor)
        + coluna(f.endereco) + coluna(linhaA) + coluna(linhaB) + f.rodape1 + f.rodape2;
    return executar(painel,
        { bematech::TerminaFechamentoCupom,
            chamada<bematech::UmTexto>(bematech::TerminaFechamentoCupom, texto(mensagem)), false, true,
            QStringLiteral("CUPOM FISCAL FINALIZADO COM SUCESSO!") });
}

bool DriverBematech::cancelaCupom(PainelStatus* painel)
{
    // The success text is left empty on purpose of order: the message appears only after resetar()
    // has run, and a refused cancellation reaches neither.
    if (!executar(painel,
            { bematech::CancelaCupom, chamada<bematech::SemArgumentos>(bematech::CancelaCupom), false, true, QString(),
                QStringLiteral("NAO FOI POSSÍVEL CANCELAR O ÚLTIMO CUPOM FISCAL.") }))
        return false;
    resetar();
    mostrarDriverBematech(painel, QStringLiteral("CUPOM FISCAL CANCELADO COM SUCESSO !"));
    return true;
}

// Has three answers: open, not open, and nothing when the flags could not be read. abreCupom needs
// the third one, which cupomAberto folds into false.
std::optional<bool> DriverBematech::lerCupomAberto()
{
    int flags = 0;
    auto* le = m_biblioteca->funcao<bematech::Inteiro>(bematech::FlagsFiscais);
    if (!le)
        return std::nullopt;
    m_ultimoRetorno = le(&flags);
    if (!AnalisaRetorno(QString::fromLatin1(bematech::FlagsFiscais), m_ultimoRetorno, false))
        return std::nullopt;
    // Bit 0 tells of an open coupon and the others are ignored: 33 (32 + 1) is open, 32 is not.
    return (flags & 1) != 0;
}

bool DriverBematech::cupomAberto()
{
    return VerificaLigada(nullptr, false) && lerCupomAberto().value_or(false);
}

// ---- linked receipts and management reports ----

int DriverBematech::numeroCupom()
{
    if (!VerificaLigada(nullptr, false))
        return 0;
    // Six characters such as "001234" give 1234. Blank or non-numeric text gives 0, the same
    // answer as a failed reading.
    const std::optional<QByteArray> lido = ler(bematech::NumeroCupom, 6);
    return lido ? QString::fromLatin1(*lido).trimmed().toInt() : 0;
}

bool DriverBematech::abreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeForma, const QString& /*indiceEcf*/, const Decimal& valor)
{
    // A zero amount and a blank coupon number are sent as empty texts, not as "0,00" or blanks.
    return executar(nullptr,
        { bematech::AbreComprovanteVinculado,
            chamada<bematech::TresTextos>(bematech::AbreComprovanteVinculado, texto(nomeForma, 16),
                texto(valor.isZero() ? QString() : numero(valor, 2)),
                texto(numeroCupom.trimmed().isEmpty() ? QString() : numeroCupom.left(6))) });
}

bool DriverBematech::textoComprovanteVinculado(const QString& linha)
{
    return executar(nullptr,
        { bematech::UsaComprovanteVinculado,
            chamada<bematech::UmTexto>(bematech::UsaComprovanteVinculado, texto(linha)) });
}

bool DriverBematech::fechaComprovanteVinculado()
{
    if (!VerificaLigada(nullptr, false))
        return false;
    auto* fecha = m_biblioteca->funcao<bematech::SemArgumentos>(bematech::FechaComprovanteVinculado);
    if (!fecha)
        return false;
    m_ultimoRetorno = fecha();
    // Done: the status is not read again.
    if (m_ultimoRetorno == 1)
        return true;
    // Another code is not yet a failure: AnalisaRetorno decides, and its answer is returned.
    return AnalisaRetorno(QString::fromLatin1(bematech::FechaComprovanteVinculado), m_ultimoRetorno, false);
}

bool DriverBematech::abreRelatorioGerencial()
{
    // The report has no separate opening command. The first text sent opens it, here a bare line
    // break, and textoRelatorioGerencial goes on with the same function.
    return executar(nullptr,
        { bematech::RelatorioGerencial,
            chamada<bematech::UmTexto>(bematech::RelatorioGerencial, texto(QStringLiteral("\r\n"))) });
}

bool DriverBematech::textoRelatorioGerencial(const QString& linha)
{
    // A blank line is sent as a line break so that it still advances the paper. Anything beyond
    // 618 characters is dropped, so longer text must be split by the caller.
    const QString enviado = linha.trimmed().isEmpty() ? QStringLiteral("\r\n") : linha.left(618);
    return executar(nullptr,
        { bematech::RelatorioGerencial, chamada<bematech::UmTexto>(bematech::RelatorioGerencial, texto(enviado)) });
}

bool DriverBematech::fechaRelatorioGerencial()
{
    return executar(nullptr,
        { bematech::FechaRelatorioGerencial, chamada<bematech::SemArgumentos>(bematech::FechaRelatorioGerencial) });
}

// ---- counters ----

QString DriverBematech::numeroSerie()
{
    const std::optional<QByteArray> lido = ler(bematech::NumeroSerie, 20);
    return lido ? Somente_Digitos(QString::fromLatin1(lido->left(20))) : QString();
}

Decimal DriverBematech::vendaBrutaDia()
{
    // The printer gives the amount in hundredths without a separator: digits ending in 12345
    // become 123.45. A failed reading also gives zero, so callers cannot tell it from a day
    // without sales.
    const std::optional<QByteArray> lido = ler(bematech::VendaBruta, 18);
    return lido
        ? Converte_Texto_Float(QString::fromLatin1(*lido).trimmed()).dividido(100, 2, Arredondamento::MeioParaCima)
        : Decimal();
}

Decimal DriverBematech::grandeTotal()
{
    // Same 18 characters and same conversion from hundredths as vendaBrutaDia, with zero again
    // standing for a failed reading.
    const std::optional<QByteArray> lido = ler(bematech::GrandeTotal, 18);
    return lido
        ? Converte_Texto_Float(QString::fromLatin1(*lido).trimmed()).dividido(100, 2, Arredondamento::MeioParaCima)
        : Decimal();
}

QString DriverBematech::contadorReducaoZ()
{
    if (!VerificaLigada(nullptr, false))
        return {};
    const std::optional<QByteArray> lido = ler(bematech::NumeroReducoes, 4);
    // Returned as text and untrimmed, so leading zeros remain. Empty means it was not read.
    return lido ? QString::fromLatin1(*lido) : QString();
}

// ---- readings, cash and programming ----

bool DriverBematech::leituraX(PainelStatus* painel)
{
    return executar(painel,
        { bematech::LeituraX, chamada<bematech::SemArgumentos>(bematech::LeituraX), false, false,
            QStringLiteral("LEITURA X EMITIDA COM SUCESSO!") });
}

bool DriverBematech::reducaoZ(PainelStatus* painel)
{
    // Both arguments are empty arrays, which reach the library as pointers to an empty text and
    // not as null pointers.
    return executar(painel,
        { bematech::ReducaoZ, chamada<bematech::DoisTextos>(bematech::ReducaoZ, QByteArray(), QByteArray()), true,
            false, QStringLiteral("REDUÇÃO Z EMITIDA COM SUCESSO!") });
}

bool DriverBematech::leituraMemoriaFiscal(
    PainelStatus* painel, const QString& inicial, const QString& final, bool /*completa*/)
{
    // The library wants the date with a four-digit year. Six digits that form no valid date become
    // an empty text.
    const auto data
        = [](const QString& seis) { return Data_Seis_Digitos(seis).toString(QStringLiteral("dd/MM/yyyy")); };
    return executar(painel,
        { bematech::LeituraMemoriaFiscalData,
            chamada<bematech::DoisTextos>(bematech::LeituraMemoriaFiscalData, texto(data(inicial)), texto(data(final))),
            true, false, QStringLiteral("MEMÓRIA FISCAL EMITIDA COM SUCESSO!") });
}

bool DriverBematech::sangria(PainelStatus* painel, const QString& valor)
{
    // The typed text is turned into a number first and then written again, so an amount of 50
    // always goes out as "50,00".
    return executar(painel,
        { bematech::Sangria,
            chamada<bematech::UmTexto>(bematech::Sangria, texto(numero(Valor_Texto_Para_Float(valor), 2))), true, false,
            QStringLiteral("SANGRIA DE CAIXA EMITIDA COM SUCESSO!"),
            QStringLiteral("NÃO FOI POSSÍVEL EMITIR A SANGRIA") });
}

bool DriverBematech::suprimento(PainelStatus* painel, const QString& valor)
{
    // The supply is always registered under the payment form "Dinheiro".
    return executar(painel,
        { bematech::Suprimento,
            chamada<bematech::DoisTextos>(bematech::Suprimento, texto(numero(Valor_Texto_Para_Float(valor), 2)),
                texto(QStringLiteral("Dinheiro"), 16)),
            true, false, QStringLiteral("SUPRIMENTO DE CAIXA EMITIDO COM SUCESSO!") });
}

bool DriverBematech::valeTroco(PainelStatus* painel, const QString& valor)
{
    // Works as a reversal between payment forms: the amount leaves "Dinheiro" and enters
    // "Contra-Vale".
    return executar(painel,
        { bematech::EstornoFormasPagamento,
            chamada<bematech::TresTextos>(bematech::EstornoFormasPagamento, texto(QStringLiteral("Dinheiro"), 16),
                texto(QStringLiteral("Contra-Vale"), 16), texto(numero(Valor_Texto_Para_Float(valor), 2))),
            false, true, QStringLiteral("FORMA DE PAGAMENTO CANCELADA COM SUCESSO!") });
}

bool DriverBematech::acionaGaveta(PainelStatus* painel)
{
    return executar(painel,
        { bematech::AcionaGaveta, chamada<bematech::SemArgumentos>(bematech::AcionaGaveta), false, false,
            QStringLiteral("GAVETA DINHEIRO ACIONADO COM SUCESSO!") });
}

// Answers -1 when the mode could not be read, 999999 when the printer answered blank, and
// otherwise the number it gave, where 1 is truncation and 0 is rounding.
int DriverBematech::VerificaTruncamento()
{
    if (!VerificaLigada(nullptr, false))
        return -1;
    QByteArray buffer(2, ' ');
    auto* verifica = m_biblioteca->funcao<bematech::UmTexto>(bematech::VerificaTruncamento);
    if (!verifica)
        return -1;
    m_ultimoRetorno = verifica(buffer.data());
    if (!AnalisaRetorno(QString::fromLatin1(bematech::VerificaTruncamento), m_ultimoRetorno, true))
        return -1;
    const QString estado = QString::fromLatin1(buffer.left(int(qstrnlen(buffer.constData(), 2)))).trimmed();
    // A value that is neither negative, 0 nor 1 passes every test in ProgramaTruncamento and
    // ProgramaArredondamento, so with an unknown mode the command is still sent.
    if (estado.isEmpty())
        return 999999;
    return estado.toInt();
}

bool DriverBematech::ProgramaTruncamento()
{
    const int estado = VerificaTruncamento();
    if (estado < 0)
        return false;
    // False here means that nothing was sent, although the printer is already in the mode asked
    // for.
    if (estado == 1) {
        ExibeMsg(QStringLiteral("A impressora fiscal já esta em modo truncamento."),
            QStringLiteral("PROGRAMAR TRUNCAMENTO ECF"), MsgAviso);
        return false;
    }
    return executar(nullptr,
        { bematech::ProgramaTruncamento, chamada<bematech::SemArgumentos>(bematech::ProgramaTruncamento), true });
}

bool DriverBematech::ProgramaArredondamento()
{
    // Mirror of ProgramaTruncamento: the current mode is read first, and 0 means there is nothing
    // to change.
    const int estado = VerificaTruncamento();
    if (estado < 0)
        return false;
    if (estado == 0) {
        ExibeMsg(QStringLiteral("A impressora fiscal já esta em modo arredondamento."),
            QStringLiteral("PROGRAMAR ARREDONDAMENTO ECF"), MsgAviso);
        return false;
    }
    return executar(nullptr,
        { bematech::ProgramaArredondamento, chamada<bematech::SemArgumentos>(bematech::ProgramaArredondamento), true });
}

bool DriverBematech::programaTruncamento(int escolha)
{
    // The choice runs opposite to the printer's reading: 0 asks for truncation, which
    // VerificaTruncamento reports as 1. Any other choice gives false without a message. The
    // methods called differ from this one only by the capital first letter.
    if (escolha == 0)
        return ProgramaTruncamento();
    if (escolha == 1)
        return ProgramaArredondamento();
    return false;
}

bool DriverBematech::programaHorarioVerao(const QString& /*escolha*/)
{
    // The printer toggles its setting.
    return executar(nullptr,
        { bematech::ProgramaHorarioVerao, chamada<bematech::SemArgumentos>(bematech::ProgramaHorarioVerao), true });
}

bool DriverBematech::programaFormaPagamento(const QString& descricao, bool /*vinculadaTef*/)
{
    // The link to TEF is not passed on: the second text is "0" whatever the caller asked.
    return executar(nullptr,
        { bematech::ProgramaFormaPagamentoMFD,
            chamada<bematech::DoisTextos>(
                bematech::ProgramaFormaPagamentoMFD, texto(descricao, 16), texto(QStringLiteral("0"))),
            true });
}

bool DriverBematech::programaAliquota(const Decimal& aliquota)
{
    // ICMS: the dispatch programs no ISS rate.
    return executar(nullptr,
        { bematech::ProgramaAliquota,
            chamada<bematech::Aliquota>(bematech::ProgramaAliquota, texto(numero(aliquota, 2)), 1), true });
}

} // namespace pellurix
