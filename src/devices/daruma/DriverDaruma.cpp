/*
 * Runs a fiscal printer through DarumaFramework.dll. A command is packed as an Envio, a callable
 * that gives the library's code or nothing when the function is missing; executar sends it, has
 * AnalisaRetorno fetch the library's error and warning numbers, and lets the user repeat it while
 * MostraErro finds a text for the error. The last error number stays in the object between calls,
 * so routines that do not analyse an answer themselves, such as cupomAberto and abrirPorta, react
 * to what an earlier command left there. Readings take the same path through RetornaInformacaoECF,
 * and its callers turn a failed reading into an empty text, zero or false.
 */
#include "devices/daruma/DriverDaruma.h"

#include "devices/BibliotecaFabricante.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/AvisoAguarde.h"

#include <array>

namespace pellurix {

namespace {
// A text argument of the library: Windows-1252, NUL-terminated, writable.
QByteArray textoDriverDaruma(const QString& valor, int maximo = -1)
{
    // A negative `maximo` keeps the whole text; otherwise the cut is made on the QString, before
    // the conversion.
    return paraWin1252(maximo < 0 ? valor : valor.left(maximo));
}

// Amounts "0.00" and quantities "0.000" with the workstation's decimal comma.
QString numeroDriverDaruma(const Decimal& valor, int casas)
{
    // With two places 2.5 becomes "2,50"; with three, 1.5 becomes "1,500".
    return valor.toString(casas, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

// What the library wrote into a buffer: up to its first NUL, trimmed.
QString lido(const QByteArray& buffer)
{
    // The search for the NUL is bounded by the buffer's size, so a buffer filled to the last byte
    // is still read correctly. One left full of blanks gives an empty text.
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size()))))).trimmed();
}

// Characters to reserve for each information index; RetornaInformacaoECF adds one for the NUL, so
// "26" gets 7 bytes. The library is not told the buffer's length, so an entry that is too short
// would let it write past the end.
int tamanhoInformacao(const QString& indice)
{
    static const std::array<std::pair<const char*, int>, 7> tamanhos { {
        { "1", 18 },
        { "2", 18 },
        { "23", 3 },
        { "24", 4 },
        { "26", 6 },
        { "56", 1 },
        { "78", 21 },
    } };
    for (const auto& [nome, tamanho] : tamanhos)
        if (indice == QLatin1String(nome))
            return tamanho;
    return 30;
}

// The unit of measure the coupon prints: three characters of the product's MEDIDA, found by barcode
// first, then by code; "UN" (after telling the user) when it has none.
QString unidadeDoProduto(const QString& codigo)
{
    QString unidade
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_BARRA"), codigo, QStringLiteral("MEDIDA"))
              .trimmed();
    if (unidade.isEmpty())
        unidade
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("MEDIDA"))
                  .trimmed();
    if (!unidade.isEmpty())
        return unidade.left(3);
    ExibeMsg(QStringLiteral("A unidade de medida do produto [") + codigo
            + QStringLiteral("] |não está cadastrada, será assumido então a unidade UN, |porem você tem que "
                             "cadastrar assim que possível. |Clique OK para continuar a emitir o cupom fiscal. "),
        QStringLiteral("Mensagem ECF"), MsgInformacao);
    return QStringLiteral("UN");
}
} // namespace

// Packs a library call for later. The texts are captured by value, so they outlive the caller's
// temporaries and are the same buffers on every repeat; `mutable` is needed because data() must
// give writable memory. The callable also holds `this` and must not outlive the driver.
template <class... Textos> DriverDaruma::Envio DriverDaruma::comando(const char* nome, Textos... textos)
{
    return [this, nome, textos...]() mutable -> std::optional<int> {
        using Funcao = int PELLURIX_ECF_CHAMADA(decltype((void)textos, static_cast<char*>(nullptr))...);
        auto* funcao = m_biblioteca->funcao<Funcao>(nome);
        if (!funcao)
            return std::nullopt;
        return funcao(textos.data()...);
    };
}

DriverDaruma::DriverDaruma()
    : DriverDaruma(std::make_unique<BibliotecaFabricante>(11, QStringLiteral("DarumaFramework.dll")))
{
}

// Takes ownership. The pointer must not be null, as the methods use it without a test.
DriverDaruma::DriverDaruma(std::unique_ptr<BibliotecaFabricante> biblioteca)
    : m_biblioteca(std::move(biblioteca))
{
}

// Defined where BibliotecaFabricante is a complete type, which unique_ptr needs in order to delete
// it.
DriverDaruma::~DriverDaruma() = default;

// ---- the driver's own routines ----

bool DriverDaruma::AnalisaRetorno(int retornoMetodo)
{
    // Each function is looked up only if the one before it was found, so the single test of
    // `interpreta` covers all three. When one is missing, the stored error and warning keep their
    // former values.
    auto* avisoErro = m_biblioteca->funcao<daruma::DoisTextos>(daruma::RetornarAvisoErro);
    auto* status = avisoErro ? m_biblioteca->funcao<daruma::StatusUltimoCmd>(daruma::StatusUltimoCmdNome) : nullptr;
    auto* interpreta
        = status ? m_biblioteca->funcao<daruma::InterpretarRetorno>(daruma::InterpretarRetornoNome) : nullptr;
    if (!interpreta)
        return false;
    QByteArray textoErro(300, ' ');
    QByteArray textoAviso(300, ' ');
    QByteArray interpretacao(300, ' ');
    QByteArray numeroErro(4, ' ');
    QByteArray numeroAviso(4, ' ');
    int naoUsado1 = 0;
    int naoUsado2 = 0;
    // Mind the order: this call takes the warning text first and the error text second, while the
    // next one takes the error number before the warning number.
    avisoErro(textoAviso.data(), textoErro.data());
    status(numeroErro.data(), numeroAviso.data(), &naoUsado1, &naoUsado2);
    interpreta(retornoMetodo, interpretacao.data());
    const QString erro = lido(numeroErro);
    const QString aviso = lido(numeroAviso);
    bool numerico = false;
    m_ultimoErro = erro.toInt(&numerico);
    // toInt gives 0 on failure, the same as for "000", so an unreadable error number is stored as
    // -1 to keep it apart from success. The warning number has no such mark and becomes 0.
    if (!numerico)
        m_ultimoErro = -1;
    m_ultimoAviso = aviso.toInt();
    // Success rests on the library's error number alone. The method's own return code serves only
    // to fetch its interpretation for the message.
    const bool ok = erro == QLatin1String("000");
    if (!ok)
        ExibeMsg(QStringLiteral("Se mensagem abaixo for muito técnica, não se preocupe, |basta clicar em OK que "
                                "provavelmente aparecerá outra mensagem mais simples. |Caso o problema persista, "
                                "entre em contato com o suporte técnico. |>>>>> |Número Erro = [")
                + erro + QStringLiteral("] ") + lido(textoErro) + QStringLiteral(". |Número Aviso = [") + aviso
                + QStringLiteral("] ") + lido(textoAviso) + QStringLiteral(". |Retorno do Método = [")
                + QString::number(retornoMetodo) + QStringLiteral("] ") + lido(interpretacao) + QStringLiteral(". "),
            QStringLiteral("Erro ECF Daruma"), MsgErro);
    return ok;
}

// Looks only at the stored number and asks the library nothing. True means that a box was shown,
// so callers use it as the sign to offer a repeat. The stored number is not cleared here.
bool DriverDaruma::MostraErro()
{
    const QString textoDriverDaruma = TextoErro(m_ultimoErro);
    if (textoDriverDaruma.isEmpty())
        return false;
    // leftJustified pads short texts to 83 characters and leaves longer ones whole.
    ExibeMsg(QStringLiteral("Erro ") + QString::number(m_ultimoErro)
            + (QStringLiteral(" ECF Daruma: ") + textoDriverDaruma).leftJustified(83, QLatin1Char(' ')),
        QStringLiteral("ERRO ECF DARUMA"), MsgErro);
    return true;
}

bool DriverDaruma::PerguntaRepetir()
{
    return ExibeMsg(
               QStringLiteral("Continuar tentando ? |Se a mensagem for persistente, é recomendável não continuar."),
               QStringLiteral("REPETIR A OPERAÇÃO"), MsgPergunta)
        == RespSim;
}

// Can end in three ways: a missing function fails at once without a question; an error number that
// has no text returns AnalisaRetorno's verdict; a known error is shown and the user chooses
// between sending everything again and giving up with false. `enviar` must therefore bear being
// run several times.
bool DriverDaruma::executar(const Envio& enviar)
{
    for (;;) {
        const std::optional<int> codigo = enviar();
        if (!codigo)
            return false;
        const bool ok = AnalisaRetorno(*codigo);
        if (!MostraErro())
            return ok;
        if (!PerguntaRepetir())
            return false;
    }
}

// Sends no command: it shows the error that an earlier one stored, so abrirPorta and fecharPorta
// talk to the user and not to the port.
void DriverDaruma::repetirErroAnterior()
{
    while (MostraErro() && PerguntaRepetir()) { }
}

bool DriverDaruma::ReducaoZPendente()
{
    auto* verifica = m_biblioteca->funcao<daruma::UmTexto>(daruma::VerificarReducaoZ);
    if (!verifica)
        return false;
    QByteArray pendente(1, ' ');
    verifica(pendente.data());
    // Only "1" counts as pending; a blank that the library left untouched means no, as does a
    // missing function.
    return lido(pendente) == QLatin1String("1");
}

// Nothing means that the reading failed or was given up, an empty text that the printer answered
// with blanks. registro relies on the difference.
std::optional<QString> DriverDaruma::RetornaInformacaoECF(const QString& indice)
{
    QByteArray buffer;
    QByteArray argumento = textoDriverDaruma(indice);
    const bool ok = executar([&]() -> std::optional<int> {
        auto* le = m_biblioteca->funcao<daruma::DoisTextos>(daruma::RetornarInformacao);
        if (!le)
            return std::nullopt;
        // Renewed on every attempt, so that remains of a failed reading cannot mix with the next
        // answer.
        buffer = QByteArray(tamanhoInformacao(indice) + 1, '\0');
        return le(argumento.data(), buffer.data());
    });
    if (!ok)
        return std::nullopt;
    return lido(buffer);
}

std::optional<Decimal> DriverDaruma::registro(const QString& indice)
{
    const std::optional<QString> valor = RetornaInformacaoECF(indice);
    if (!valor)
        return std::nullopt;
    // The register comes as plain digits in hundredths: "12345" becomes 123.45. An empty answer
    // counts as zero and not as a failure.
    return Converte_Texto_Float(valor->isEmpty() ? QStringLiteral("0") : *valor)
        .dividido(100, 2, Arredondamento::MeioParaCima);
}

// Turns the library's list, separated by ";", into lines of the form "index|rate".
// "T1800;T0000;T0700" gives "01|18,00" and "02|07,00". An entry that fits none of the branches
// adds no line.
QStringList DriverDaruma::Aliquotas_Do_Texto(const QString& textoDriverDaruma)
{
    QStringList linhas;
    int tributadas = 0;
    for (const QString& entrada : textoDriverDaruma.split(QLatin1Char(';'))) {
        // Skipped before the counter moves, so an unused slot takes no number and the rates that
        // follow stay consecutive.
        if (entrada == QLatin1String("T0000"))
            continue;
        // The size is tested first because at(1) needs that character to exist. The digit test
        // keeps "TF", "TI" and "TN" entries for the next branch.
        if (entrada.size() >= 5 && entrada.at(0) == QLatin1Char('T') && entrada.at(1).isDigit()) {
            ++tributadas;
            linhas << QStringLiteral("%1|%2,%3")
                          .arg(tributadas, 2, 10, QLatin1Char('0'))
                          .arg(entrada.mid(1, 2), entrada.mid(3, 2));
        } else if (entrada.startsWith(QLatin1String("TF")) || entrada.startsWith(QLatin1String("TI"))
            || entrada.startsWith(QLatin1String("TN"))) {
            // Drops the leading T and keeps two characters: "TF1" gives "F1|0".
            linhas << entrada.mid(1, 1) + entrada.mid(2, 1) + QStringLiteral("|0");
        } else if (entrada.startsWith(QLatin1String("SFS")) || entrada.startsWith(QLatin1String("SIS"))
            || entrada.startsWith(QLatin1String("SNS"))) {
            // Drops the leading S and keeps three characters: "SFS1" gives "FS1|0".
            linhas << entrada.mid(1, 2) + entrada.mid(3, 1) + QStringLiteral("|0");
        }
    }
    return linhas;
}

QStringList DriverDaruma::Busca_Porta_Velocidade()
{
    const QString titulo = QStringLiteral("ERRO NA BUSCA AUTOMÁTICA DA PORTA E VELOCIDADE ECF DARUMA");
    auto* busca = m_biblioteca->funcao<daruma::SemArgumentos>(daruma::BuscarPortaVelocidade);
    if (!busca)
        return {};
    // 0 and -6 are explained to the user, but no result stops the routine: the rates are read in
    // every case.
    const int resultado = busca();
    if (resultado == 0)
        ExibeMsg(QStringLiteral("eBuscarPortaVelocidade_ECF_Daruma retornou 0,|Provavelmente sua impressora não está "
                                "ligada, verifique ,por favor e retente abrir o sistema.|Tavez não seja possível "
                                "buscar as alíquotas do seu ECF."),
            titulo, MsgErro);
    else if (resultado == -6)
        ExibeMsg(QStringLiteral(
                     "eBuscarPortaVelocidade_ECF_Daruma() retornou -6 MSG-22122015202804, é bem provável que o driver "
                     "USB da Daruma não esteja instalado neste computador.||O instalador do driver se encontra na "
                     "pasta do sistema, em Utilitarios\\ECF_Daruma. Depois de instalado, aparece no gerenciador de "
                     "dispositivos do Windows, entre as portas, o dispositivo \"Serial Daruma (COMx)\"; informe a "
                     "sua porta COM no arquivo de configuração da biblioteca da Daruma.||É possível também que a "
                     "impressora esteja desligada ou desconectada."),
            titulo, MsgErro);
    auto* le = m_biblioteca->funcao<daruma::UmTexto>(daruma::LerAliquotas);
    if (!le)
        return {};
    QByteArray buffer(330, '\0');
    // Calls AnalisaRetorno directly instead of executar, so a failure is told without an offer to
    // repeat and the list comes back empty.
    if (!AnalisaRetorno(le(buffer.data())))
        return {};
    return Aliquotas_Do_Texto(lido(buffer));
}

// ---- the coupon ----

bool DriverDaruma::abrirPorta()
{
    repetirErroAnterior();
    return true;
}

bool DriverDaruma::fecharPorta()
{
    repetirErroAnterior();
    return true;
}

bool DriverDaruma::abreCupom(PainelStatus* painel, const QString& cpfCnpj)
{
    // Built once, outside the retry, so every attempt opens the coupon with the same customer
    // number. The other two texts go empty.
    const Envio abrir = comando(daruma::CFAbrir, textoDriverDaruma(cpfCnpj), textoDriverDaruma(QString(), 30), textoDriverDaruma(QString(), 50));
    return executar([&]() -> std::optional<int> {
        // A reduction left from the previous period is printed first, on every attempt.
        if (ReducaoZPendente()) {
            ExibeMsg(QStringLiteral("Existe redução Z pendente do período anterior, clique OK para emitir agora a Z"),
                QStringLiteral("Z Pendente"), MsgInformacao);
            // This runs its own send and repeat cycle inside the current attempt. Its result is
            // not used: the coupon is opened next in any case, and that answer decides.
            reducaoZ(painel);
        }
        return abrir();
    });
}

bool DriverDaruma::vendeItem(PainelStatus* /*painel*/, const ItemCupom& item)
{
    // The printer gets at most 13 characters of the code, while the unit of measure is looked up
    // with the whole code.
    const QString codigo = item.codigo.left(13);
    // The arguments are evaluated once, before the first attempt, so a repeat neither queries the
    // product again nor repeats the notice about a missing unit. The discount is sent as "D$" with
    // "0,00", so no discount goes with the item.
    return executar(comando(daruma::CFVender, textoDriverDaruma(item.aliquota.trimmed().toUpper()),
        textoDriverDaruma(numeroDriverDaruma(item.quantidade, 3)), textoDriverDaruma(numeroDriverDaruma(item.valorUnitario, 2)), textoDriverDaruma(QStringLiteral("D$")),
        textoDriverDaruma(numeroDriverDaruma(Decimal(), 2)), textoDriverDaruma(codigo), textoDriverDaruma(unidadeDoProduto(item.codigo)), textoDriverDaruma(item.descricao, 29)));
}

bool DriverDaruma::iniciaFechamentoCupom(PainelStatus* /*painel*/, bool desconto, const Decimal& valor)
{
    // The sign is dropped because the kind already carries the direction: a discount of -5 goes as
    // "D$" and "5,00", a surcharge of 5 as "A$" and "5,00".
    return executar(comando(daruma::CFTotalizarCupom, textoDriverDaruma(desconto ? QStringLiteral("D$") : QStringLiteral("A$")),
        textoDriverDaruma(numeroDriverDaruma(valor.abs(), 2))));
}

bool DriverDaruma::efetuaFormaPagamento(PainelStatus* /*painel*/, const QString& /*indiceEcf*/, const QString& nome,
    const QString& textoExtra, const Decimal& valor)
{
    // The payment is identified by its name; the index that the contract passes is not used.
    return executar(comando(daruma::CFEfetuarPagamento, textoDriverDaruma(nome), textoDriverDaruma(numeroDriverDaruma(valor, 2)), textoDriverDaruma(textoExtra)));
}

bool DriverDaruma::terminaFechamentoCupom(PainelStatus* /*painel*/, const FechamentoCupom& fechamento)
{
    return executar(comando(daruma::CFEncerrarConfigMsg, textoDriverDaruma(fechamento.mensagem)));
}

bool DriverDaruma::cancelaCupom(PainelStatus* /*painel*/)
{
    return executar(comando(daruma::CFCancelar));
}

// Does not use executar, because the answer comes through an output argument and the return code
// is not analysed. False also covers a missing function and a user who gives up, so it does not
// prove that no coupon is open.
bool DriverDaruma::cupomAberto()
{
    for (;;) {
        auto* verifica = m_biblioteca->funcao<daruma::VerificarStatus>(daruma::CFVerificarStatus);
        if (!verifica)
            return false;
        QByteArray estado(1, ' ');
        int aberto = 0;
        verifica(estado.data(), &aberto);
        // Looks at the error stored by an earlier command, as the status call above does not
        // update it.
        if (!MostraErro())
            return aberto == 1;
        if (!PerguntaRepetir())
            return false;
    }
}

bool DriverDaruma::avaliaRetorno()
{
    // Sends nothing to the printer. The made-up code -1 only gets executar to fetch the library's
    // last error and offer the question; each repeat asks for that error again.
    return executar([] { return std::optional<int>(-1); });
}

// ---- linked receipts and management reports ----

int DriverDaruma::numeroCupom()
{
    // 0 when the reading failed or the text is not a number.
    return RetornaInformacaoECF(QStringLiteral("26")).value_or(QString()).toInt();
}

bool DriverDaruma::abreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeForma, const QString& /*indiceEcf*/, const Decimal& valor)
{
    // The three empty texts at the end must stay: they bring the call to seven char* arguments,
    // and comando derives the signature from that count.
    return executar(comando(daruma::CCDAbrir, textoDriverDaruma(nomeForma), textoDriverDaruma(QStringLiteral("0")), textoDriverDaruma(numeroCupom),
        textoDriverDaruma(numeroDriverDaruma(valor, 2)), QByteArray(), QByteArray(), QByteArray()));
}

bool DriverDaruma::textoComprovanteVinculado(const QString& linha)
{
    return executar(comando(daruma::CCDImprimirTexto, textoDriverDaruma(linha)));
}

bool DriverDaruma::fechaComprovanteVinculado()
{
    return executar(comando(daruma::CCDFechar));
}

bool DriverDaruma::comprovanteVinculadoAberto()
{
    // Only "3" counts as an open receipt; a failed reading gives an empty text and so false.
    return RetornaInformacaoECF(QStringLiteral("56")).value_or(QString()) == QLatin1String("3");
}

bool DriverDaruma::abreRelatorioGerencial()
{
    return executar(comando(daruma::RGAbrir, textoDriverDaruma(QStringLiteral("Gerencial X"))));
}

bool DriverDaruma::textoRelatorioGerencial(const QString& linha)
{
    return executar(comando(daruma::RGImprimirTexto, textoDriverDaruma(linha)));
}

bool DriverDaruma::fechaRelatorioGerencial()
{
    return executar(comando(daruma::TEFFechar));
}

// ---- counters ----

QString DriverDaruma::numeroSerie()
{
    return RetornaInformacaoECF(QStringLiteral("78")).value_or(QString());
}

QString DriverDaruma::contadorReinicioOperacao()
{
    return RetornaInformacaoECF(QStringLiteral("23")).value_or(QString());
}

Decimal DriverDaruma::vendaBrutaDia()
{
    // The grand total less the total before the day.
    const std::optional<Decimal> total = registro(QStringLiteral("1"));
    // Read only when the first total arrived, which spares the user a second round of error boxes.
    // If either reading fails the result is zero, which callers cannot tell from a day without
    // sales.
    const std::optional<Decimal> anterior = total ? registro(QStringLiteral("2")) : std::nullopt;
    return total && anterior ? *total - *anterior : Decimal();
}

Decimal DriverDaruma::grandeTotal()
{
    // Zero stands for a failed reading as well as for a printer with no sales.
    return registro(QStringLiteral("1")).value_or(Decimal());
}

QString DriverDaruma::contadorReducaoZ()
{
    return RetornaInformacaoECF(QStringLiteral("24")).value_or(QString());
}

// ---- readings, cash and programming ----

bool DriverDaruma::leituraX(PainelStatus* /*painel*/)
{
    mostrarAvisoAguarde(QStringLiteral("Aguarde... emitindo leitura X"));
    if (!executar(comando(daruma::LeituraX)))
        return false;
    ExibeMsg(QStringLiteral("LeituraX emitida com sucesso! "), QStringLiteral("LeituraX"), MsgInformacao);
    return true;
}

bool DriverDaruma::reducaoZ(PainelStatus* /*painel*/)
{
    // With a reduction pending the user is not asked, which lets abreCupom call this straight
    // after its own notice. Otherwise the user must confirm, and declining returns true because
    // nothing failed.
    if (!ReducaoZPendente()
        && ExibeMsg(QStringLiteral("IMPORTANTE: Não existe redução Z, pendente |deseja assim mesmo emitir uma "
                                   "redução Z ?"),
               QStringLiteral("REDUÇÃO Z"), MsgPergunta)
            != RespSim)
        return true;
    const Envio reduzir = comando(daruma::ReducaoZ, QByteArray(), QByteArray());
    // The notices are inside the callable, so each repeat shows them again around the command.
    const bool ok = executar([&] {
        mostrarAvisoAguarde(QStringLiteral("Aguarde... emitindo redução Z. Pode demorar uns 30 segundos para iniciar"));
        const std::optional<int> codigo = reduzir();
        mostrarAvisoAguarde(
            QStringLiteral("Aguarde... Verificando término da redução Z. Pode demorar uns 30 segundos para concluir"));
        return codigo;
    });
    if (!ok)
        return false;
    ExibeMsg(QStringLiteral("IMPORTANTE: Só clique OK após concluir TOTALMENTE a impressão da redução Z, |pode "
                            "demorar uns 30 segundos! |Redução Z emitida com sucesso! "),
        QStringLiteral("REDUÇÃO Z."), MsgInformacao);
    return true;
}

bool DriverDaruma::leituraMemoriaFiscal(
    PainelStatus* /*painel*/, const QString& inicial, const QString& final, bool completa)
{
    // The kind of reading is the library's setting; its refusal is told but does not stop the reading.
    if (const std::optional<int> codigo = comando(daruma::AlterarValor, textoDriverDaruma(QStringLiteral("ECF\\LMFCompleta")),
            textoDriverDaruma(completa ? QStringLiteral("1") : QStringLiteral("0")))())
        AnalisaRetorno(*codigo);
    // Only the slashes are removed: "01/02/24" becomes "010224". The caller must pass a two-digit
    // year for the result to have six digits.
    const auto seisDigitos = [](const QString& data) { return textoDriverDaruma(QString(data).remove(QLatin1Char('/'))); };
    return executar(comando(daruma::MFLer, seisDigitos(inicial), seisDigitos(final)));
}

bool DriverDaruma::sangria(PainelStatus* /*painel*/, const QString& valor)
{
    // Refused here, before anything reaches the printer. The text itself is sent trimmed and
    // otherwise as typed.
    if (!E_Numero_Real(valor.trimmed())) {
        ExibeMsg(QStringLiteral("Valor informado para a sangria, não é um numérico válido! "),
            QStringLiteral("SANGRIA"), MsgErro);
        return false;
    }
    return executar(comando(daruma::Sangria, textoDriverDaruma(valor.trimmed()), textoDriverDaruma(QStringLiteral("SANGRIA"))));
}

bool DriverDaruma::suprimento(PainelStatus* /*painel*/, const QString& valor)
{
    return executar(comando(daruma::Suprimento, textoDriverDaruma(valor.trimmed()), textoDriverDaruma(QStringLiteral("SUPRIMENTO"))));
}

bool DriverDaruma::valeTroco(PainelStatus* /*painel*/, const QString& valor)
{
    // Goes to the printer as an ordinary cash supply; only the label differs from suprimento.
    return executar(comando(daruma::Suprimento, textoDriverDaruma(valor.trimmed()), textoDriverDaruma(QStringLiteral("VALE TROCO"))));
}

bool DriverDaruma::acionaGaveta(PainelStatus* /*painel*/)
{
    return executar(comando(daruma::AbrirGaveta));
}

bool DriverDaruma::programaTruncamento(int escolha)
{
    // 0 sends "T" and 1 sends "A"; any other choice fails without calling the library or telling
    // the user.
    if (escolha != 0 && escolha != 1)
        return false;
    return executar(comando(daruma::AlterarValor, textoDriverDaruma(QStringLiteral("ECF\\ArredondarTruncar")),
        textoDriverDaruma(escolha == 0 ? QStringLiteral("T") : QStringLiteral("A"))));
}

bool DriverDaruma::programaHorarioVerao(const QString& escolha)
{
    // Only "A" turns summer time on; any other text turns it off.
    return executar(
        comando(escolha == QLatin1String("A") ? daruma::HabilitarHorarioVerao : daruma::DesabilitarHorarioVerao));
}

bool DriverDaruma::programaFormaPagamento(const QString& descricao, bool /*vinculadaTef*/)
{
    // Only the description is registered, under the kind "FPGTO"; the TEF link flag is not used.
    return executar(comando(daruma::CadastrarPadrao, textoDriverDaruma(QStringLiteral("FPGTO")), textoDriverDaruma(descricao)));
}

} // namespace pellurix
