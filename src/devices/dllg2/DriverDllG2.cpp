/*
 * Drives a fiscal printer through DllG2.dll, whose commands go by name with a list of typed text
 * parameters. Most operations build that list and hand it to executar, which starts the driver
 * when asked, sends through enviar and lets checar judge the outcome by the printer's status.
 * Registers are read by lerRegistro, which the status check itself uses for the indicators.
 * Commands share the handle that IniciaDriver obtains, so a start must come first; the inner steps
 * of a coupon rely on abreCupom for it. Settings come from ZPMConfig.ini, which gains missing keys
 * as they are read.
 */
#include "devices/dllg2/DriverDllG2.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/BibliotecaFabricante.h"
#include "devices/DataEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/dllg2/FuncoesDllG2.h"
#include "platform/BloqueioEntrada.h"
#include "platform/Caminhos.h"
#include "shared/core/Win1252.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QThread>

namespace pellurix {

using namespace dllg2;

// A register of the printer and how it is read.
struct DriverDllG2::Registro {
    // Sent twice by lerRegistro: as the name of the command's only parameter, then as the register
    // asked of LeRegistrador.
    const char* nome;
    const char* comando; // LeInteiro, LeMoeda or LeTexto
    // Type code that goes with the parameter; it must agree with the command, as in LeMoeda with
    // TipoDecimal.
    int tipo;
    // Bytes of the buffer handed to Retorno, which is told the same size; a register's text has to
    // fit in it.
    int tamanho;
    // Variable name given to LeRegistrador along with the register's name.
    const char* variavel;
};

namespace {
using Registro = DriverDllG2::Registro;
constexpr Registro kCoo { "COO", "LeInteiro", TipoInteiro, 32, "sNrCupom" };
constexpr Registro kCrz { "CRZ", "LeInteiro", TipoInteiro, 6, "sContaZ" };
constexpr Registro kCro { "CRO", "LeInteiro", TipoInteiroCurto, 6, "sNrCRO" };
// A sum of bit flags, taken apart by TextoIndicadores and documentoEmEmissao.
constexpr Registro kIndicadores { "Indicadores", "LeInteiro", TipoInteiro, 32, "sFlags" };
// A plain number, not flags: cupomAberto looks for 3 and comprovanteVinculadoAberto for 13.
constexpr Registro kTipoDoc { "TipoDocEmEmissao", "LeInteiro", TipoInteiroCurto, 16, "sFlags" };
constexpr Registro kVendaBruta { "TotalDiaVendaBruta", "LeMoeda", TipoDecimal, 20, "sValor" };
constexpr Registro kGt { "GT", "LeMoeda", TipoDecimal, 20, "sValor" };
constexpr Registro kSerie { "NumeroSerieECF", "LeTexto", TipoTexto, 50, "sSerie" };
constexpr Registro kModelo { "Modelo", "LeTexto", TipoTexto, 20, "sVModelo" };

const QString kSistema = QStringLiteral("Sistema");
// Logical parameters travel as text too, so a TipoLogico value is one of these two words.
const QString kVerdadeiro = QStringLiteral("true");
const QString kFalso = QStringLiteral("false");

QByteArray textoDriverDllG2(const QString& valor)
{
    return paraWin1252(valor);
}

QString lidoDriverDllG2(const QByteArray& buffer)
{
    // The buffer arrives padded with spaces and may or may not hold a NUL. qstrnlen stops at the
    // first NUL or at the buffer's end, so a completely filled buffer is not overrun. Padding can
    // remain, which is why the callers trim.
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size())))));
}

// Amounts, quantities and rates as the workstation writes a number: decimal comma, no trailing zeros.
QString textoDecimal(const Decimal& valor)
{
    // A price of 12.50 goes out as "12,5" and a quantity of 3.000 as "3".
    return valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

bool somenteDigitos(const QString& t)
{
    // An empty text does not count as digits. "05" passes, while "18,00" and "01/03/2024" do not,
    // and the choices between code and rate and between reduction and date rest on that.
    return !t.isEmpty() && Somente_Digitos(t) == t;
}

void bloquearEntrada(bool bloquear)
{
    // The platform's block and the interface's flag change together, so that code consulting the
    // flag sees the real state. Each call with true needs a later one with false.
    plataforma::bloquearEntrada(bloquear);
    estadoInterface().bEntradaBloqueada = bloquear;
}

QDate dataCurta(const QString& data)
{
    return QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// Delegates to the constructor below, so both ways of building the driver end in the same state.
// Nothing is sent to the printer here; the connection is made by the first operation that calls
// iniciado.
DriverDllG2::DriverDllG2()
    : DriverDllG2(std::make_unique<BibliotecaFabricante>(EcfUrano, QStringLiteral("DllG2.dll")))
{
}

// Takes ownership of the library object, which lives as long as the driver.
DriverDllG2::DriverDllG2(std::unique_ptr<BibliotecaFabricante> biblioteca)
    : m_biblioteca(std::move(biblioteca))
{
}

DriverDllG2::~DriverDllG2()
{
    // A driver that never started, or has been closed already, has no connection to end.
    if (m_iniciado && m_biblioteca->carregada())
        EncerraDriver();
}

// ---- settings and tables ----

QString DriverDllG2::CaminhoConfig()
{
    return Arquivo_Na_Pasta_Do_Operador(QStringLiteral("ZPMConfig.ini"));
}

QString DriverDllG2::CaminhoLog()
{
    return Arquivo_Na_Pasta_Do_Operador(QStringLiteral("ZPMLog.txt"));
}

// Reading can write: a missing or blank key is stored with the default and the file saved, so the
// operator finds it there to edit. From then on the stored value wins, even if a later caller
// passes another default.
QString DriverDllG2::Le_Config_ZPM(const QString& secao, const QString& chave, const QString& padrao)
{
    ArquivoIni ini(CaminhoConfig());
    const QString valor = ini.valor(secao, chave, QString()).trimmed();
    if (!valor.isEmpty())
        return valor;
    ini.gravar(secao, chave, padrao);
    ini.salvar();
    return padrao;
}

// The first match wins and case does not matter. "ZPM" counts only together with "LOGGER", in
// either order; an unknown name gives 0. The numbers have meaning elsewhere: controlePapel tests
// for 4.
int DriverDllG2::IdentificaModelo(const QString& modelo)
{
    const QString m = modelo.toUpper();
    if (m.contains(QLatin1String("PERTOPAY")))
        return 1;
    if (m.contains(QLatin1String("ZPM")) && m.contains(QLatin1String("LOGGER")))
        return 2;
    if (m.contains(QLatin1String("URANO")))
        return 3;
    if (m.contains(QLatin1String("DATAREGIS")))
        return 4;
    if (m.contains(QLatin1String("ELGIN")))
        return 5;
    if (m.contains(QLatin1String("OLIVETTI")))
        return 6;
    return 0;
}

// Turns the indicator bits into messages, each preceded by "|". Some bits report trouble when set,
// others when missing, so a healthy printer is not 0 but has at least 8192 + 4096 + 2048 = 14336.
// For example, 6400 (4096 + 2048 + 256) gives the paper message and then the one for 8192, which
// is absent. A value of 0 is taken as no answer and ends the method at once, since testing its
// bits would report all three missing flags.
QString DriverDllG2::TextoIndicadores(int indicadores, bool controlePapel)
{
    if (indicadores == 0)
        return QStringLiteral("Erro de Comunicação Física com a Impressora Fiscal.");
    static const struct {
        int bandeira;
        const char16_t* texto;
        bool papel; // reported only with the paper control
    } kLigadas[] = {
        { 131072, u"Memória Fiscal está esgotada.", true },
        { 65536, u"Base fiscal do ECF foi aberta.", true },
        { 32768, u"Mecanismo de bobina encontra-se bloqueado por problema no mecanismo.", true },
        { 16384, u"MFD esgotada.", false },
        { 512, u"Mecanismo impressor não configurado.", false },
        { 256, u"Sem papel na estação de cupom fiscal.", false },
        { 16, u"Memória fiscal não encontrada.", false },
        { 8, u"Relógio inconsistente.", false },
        { 4, u"RAM não está consistente.", false },
        { 2, u"MFD não encontrada.", false },
        { 1, u"Equipamento em Intervenção Técnica.", false },
    };
    static const struct {
        int bandeira;
        const char16_t* texto;
    } kAusentes[] = {
        { 8192, u"Equipamento não está em Linha." },
        { 4096, u"Clichê não foi carregado." },
        { 2048, u"Inscrições não foi carregadas." },
    };
    QString textos;
    // The three entries marked as paper are left out when the paper control is off. The order of
    // the table is the order of the messages.
    for (const auto& b : kLigadas)
        if ((indicadores & b.bandeira) && (controlePapel || !b.papel))
            textos += QLatin1Char('|') + QString::fromUtf16(b.texto);
    for (const auto& b : kAusentes)
        if (!(indicadores & b.bandeira))
            textos += QLatin1Char('|') + QString::fromUtf16(b.texto);
    return textos;
}

// Chooses how an item's rate is named to the printer. "18,00" has a comma and goes as a
// percentage, "05" goes as a rate code, and letters become negative codes. The last field says
// whether the rate is ICMS, which vendeItem sends as a parameter of its own.
DriverDllG2::Aliquota DriverDllG2::AliquotaDoItem(const QString& codigo)
{
    // The comma is tested before the digits because it alone tells a percentage from a code.
    if (codigo.contains(QLatin1Char(',')))
        return { QStringLiteral("PercentualAliquota"), codigo, TipoDecimal, true };
    if (somenteDigitos(codigo))
        return { QStringLiteral("CodAliquota"), codigo, TipoInteiroCurto, true };
    const bool icms = codigo == QLatin1String("II") || codigo == QLatin1String("NN") || codigo == QLatin1String("NU")
        || codigo == QLatin1String("FF");
    QString letra = codigo.left(1);
    if (letra == QLatin1String("I"))
        letra = icms ? QStringLiteral("-3") : QStringLiteral("-12");
    else if (letra == QLatin1String("N"))
        letra = icms ? QStringLiteral("-4") : QStringLiteral("-13");
    else if (letra == QLatin1String("F"))
        letra = icms ? QStringLiteral("-2") : QStringLiteral("-11");
    return { QStringLiteral("CodAliquota"), letra, TipoInteiroCurto, icms };
}

// ---- the protocol ----

std::optional<int> DriverDllG2::enviar(const QString& comando, const QList<Parametro>& parametros)
{
    // Parameters are gathered on the handle across calls, so the list is emptied first; otherwise
    // those of the previous command would go along with this one.
    if (!m_biblioteca->chamar(LimpaParams, m_handle))
        return std::nullopt;
    for (const Parametro& p : parametros) {
        // The library takes writable char pointers, so the converted texts are held in local
        // arrays that outlive the call.
        QByteArray nome = textoDriverDllG2(p.nome);
        QByteArray valor = textoDriverDllG2(p.valor);
        if (!m_biblioteca->chamar(AdicionaParam, m_handle, nome.data(), valor.data(), p.tipo))
            return std::nullopt;
    }
    QByteArray nome = textoDriverDllG2(comando);
    return m_biblioteca->chamar(ExecutaComando, m_handle, nome.data());
}

bool DriverDllG2::checar()
{
    // With VerificaRetornoCmd other than "S" the answer is true without asking the printer
    // anything.
    return !m_checar || VerificaStatus(true);
}

bool DriverDllG2::iniciado()
{
    // Starts the driver on first use, so operations need no explicit opening. A failed start
    // leaves m_iniciado false and the next operation tries again.
    return m_iniciado || IniciaDriver();
}

void DriverDllG2::avancaECorta()
{
    // The answers of both commands are ignored: the document has been printed by now, and its
    // success has already been decided.
    enviar(QStringLiteral("AvancaPapel"), { { QStringLiteral("Avanco"), QStringLiteral("180"), TipoInteiro } });
    enviar(QStringLiteral("CortaPapel"), { { QStringLiteral("TipoCorte"), QStringLiteral("0"), TipoInteiroCurto } });
}

// The common path of most operations. `iniciar` is for commands that may be the first to reach the
// printer; steps inside an open document pass false. `alimentar` feeds and cuts the paper, and
// only after a good check, so it belongs to commands that finish a printed document.
bool DriverDllG2::executar(const QString& comando, const QList<Parametro>& parametros, bool iniciar, bool alimentar)
{
    if (iniciar && !iniciado())
        return false;
    if (!enviar(comando, parametros) || !checar())
        return false;
    if (alimentar)
        avancaECorta();
    return true;
}

// Reads a register as text, empty when nothing came. `ok` tells whether the driver was started,
// the command sent and the check passed, not whether a value was found. `checarDepois` must be
// false for readings made by the status check itself.
QString DriverDllG2::lerRegistro(const Registro& r, bool* ok, bool checarDepois)
{
    if (ok)
        *ok = false;
    if (!iniciado())
        return {};
    const QString comando = QString::fromLatin1(r.comando);
    QByteArray nome = textoDriverDllG2(QString::fromLatin1(r.nome));
    QByteArray variavel = textoDriverDllG2(QString::fromLatin1(r.variavel));
    if (!enviar(comando, { { QString::fromLatin1(r.nome), QString(), r.tipo } }))
        return {};
    m_biblioteca->chamar(LeRegistrador, m_handle, nome.data(), variavel.data(), 0);
    QString valor;
    QByteArray cmd = textoDriverDllG2(comando);
    const std::optional<int> executado = m_biblioteca->chamar(ExecutaComando, m_handle, cmd.data());
    if (executado && *executado > 0) {
        // Sized by the register's own entry, since Retorno receives that size as the room
        // available.
        QByteArray buffer(r.tamanho, ' ');
        const std::optional<int> lidoOk
            = m_biblioteca->chamar(dllg2::Retorno, m_handle, 1, cmd.data(), 0, buffer.data(), r.tamanho);
        if (lidoOk && *lidoOk > 0)
            valor = lidoDriverDllG2(buffer);
    }
    // The check runs after the value has been copied out, because it sends commands of its own.
    const bool bom = !checarDepois || checar();
    if (ok)
        *ok = bom;
    return valor;
}

int DriverDllG2::indicadores()
{
    // Read without the check afterwards: VerificaStatus calls this method, and checking here would
    // call VerificaStatus again without end.
    return int(Texto_Para_Inteiro(lerRegistro(kIndicadores, nullptr, false).trimmed()));
}

bool DriverDllG2::controlePapel()
{
    // The fallback is "N" for model 4 and "S" for the others. Le_Config_ZPM stores the one it
    // uses, so once the key is in the file the model no longer matters.
    return Le_Config_ZPM(QStringLiteral("Equipamento"), QStringLiteral("ControleMecanismoPapel"),
               m_modelo == 4 ? QStringLiteral("N") : QStringLiteral("S"))
        == QLatin1String("S");
}

bool DriverDllG2::documentoEmEmissao()
{
    const bool papel = controlePapel();
    int bandeiras = indicadores();
    if (!papel)
        bandeiras &= ~(131072 | 65536 | 32768);
    // Bit 1024 stands for a document in progress. TextoIndicadores has no message for it, as it is
    // a state and not a fault.
    return (bandeiras & 1024) != 0;
}

// Joins the library's error code and the printer's indicators into one message; true when it is
// blank. The text stays in m_status whether or not it is shown, so a silent check can still be
// consulted.
bool DriverDllG2::VerificaStatus(bool mostrar)
{
    m_status.clear();
    // Taken before the indicators are read, because that reading executes further commands and the
    // code wanted is that of the command being judged.
    int erro = m_biblioteca->chamar(ObtemCodErro, 0).value_or(0);
    const bool papel = controlePapel();
    const int bandeiras = indicadores();
    // A printer that answered nothing: its error code says nothing more.
    if (bandeiras == 0)
        erro = 0;
    const QString estado = TextoIndicadores(bandeiras, papel);
    QString mensagem;
    // A time-out alone is no failure.
    if (erro != 0 && erro != 11010) {
        mensagem = DescricaoErro(erro);
        if (mensagem.isEmpty())
            mensagem = QStringLiteral("Erro %1 da impressora fiscal.").arg(erro);
    }
    // Each indicator text brings its own "|", so it can follow the error's description directly.
    // With no error before it, the leading bar is removed below.
    if (!estado.trimmed().isEmpty())
        mensagem += estado;
    if (mensagem.startsWith(QLatin1Char('|')))
        mensagem.remove(0, 1);
    m_status = mensagem;
    if (mensagem.trimmed().isEmpty())
        return true;
    if (mostrar)
        ExibeMsg(mensagem, QStringLiteral("Status Impressora Fiscal"), MsgErro);
    return false;
}

// Opens the connection and identifies the model; does nothing when already started. The handle
// obtained here is used by the commands that follow, and the response time is kept so that
// LeituraMemoriaFiscal can return to it after its longer wait.
bool DriverDllG2::IniciaDriver()
{
    if (m_iniciado)
        return true;
    Le_Config_ZPM(kSistema, QStringLiteral("Porta"), QStringLiteral("COM1"));
    m_tempoResposta
        = int(Texto_Para_Inteiro(Le_Config_ZPM(kSistema, QStringLiteral("TempoRespostaMax"), QStringLiteral("15"))));
    m_checar = Le_Config_ZPM(kSistema, QStringLiteral("VerificaRetornoCmd"), QStringLiteral("S")) == QLatin1String("S");
    const int velocidade = int(
        Texto_Para_Inteiro(Le_Config_ZPM(kSistema, QStringLiteral("VelocidadeComunicacao"), QStringLiteral("115200"))));
    // The port configured for the operator.
    QByteArray porta = textoDriverDllG2(Retorna_PortaImpressoraFiscal());
    const std::optional<int> handle = m_biblioteca->chamar(dllg2::IniciaDriver, porta.data());
    if (!handle)
        return false;
    m_handle = *handle;
    m_biblioteca->chamar(ConfiguraDriver, m_handle, velocidade);
    m_biblioteca->chamar(DefineTimeout, m_handle, m_tempoResposta);
    QByteArray log = textoDriverDllG2(plataforma::caminhoLocal(CaminhoLog()));
    m_biblioteca->chamar(SetaArquivoLog, log.data());
    if (m_handle < 0)
        return false;
    // Set before the model is read: lerRegistro calls iniciado, which would otherwise enter this
    // method again without end.
    m_iniciado = true;
    // Clears the model of an earlier connection, since the status check made during the next
    // reading consults it through controlePapel.
    m_modelo = 0;
    bool ok = false;
    const QString modelo = lerRegistro(kModelo, &ok);
    if (!ok) {
        // The status box has told why; the connection is not kept half started.
        EncerraDriver();
        return false;
    }
    m_modelo = IdentificaModelo(modelo);
    return true;
}

void DriverDllG2::EncerraDriver()
{
    // The qualifier is needed: without it the name would mean this very method instead of the
    // library's function.
    m_biblioteca->chamar(dllg2::EncerraDriver, m_handle);
    m_iniciado = false;
}

// ---- the coupon ----

bool DriverDllG2::fecharPorta()
{
    // Unlike the destructor, this sends the closing command whenever the library is loaded, even
    // if the driver was not started. The answer is true in either case.
    if (m_biblioteca->carregada())
        EncerraDriver();
    m_iniciado = false;
    return true;
}

bool DriverDllG2::abreCupom(PainelStatus* /*painel*/, const QString& cpfCnpj)
{
    // The mask is dropped, so "123.456.789-09" goes as "12345678909". Without digits the parameter
    // is left out altogether and the coupon opens with no consumer.
    const QString digitos = Somente_Digitos(cpfCnpj);
    QList<Parametro> p;
    if (!digitos.isEmpty())
        p << Parametro { QStringLiteral("IdConsumidor"), digitos, TipoTexto };
    return executar(QStringLiteral("AbreCupomFiscal"), p, true);
}

bool DriverDllG2::vendeItem(PainelStatus* /*painel*/, const ItemCupom& item)
{
    const Aliquota aliquota = AliquotaDoItem(item.aliquota);
    // The second entry is the one AliquotaDoItem chose, so its name, value and type must be taken
    // together. Code and description are cut to 48 and 200 characters, and the unit goes as "UN"
    // for every item.
    const QList<Parametro> p {
        { QStringLiteral("AliquotaICMS"), aliquota.icms ? kVerdadeiro : kFalso, TipoLogico },
        { aliquota.parametro, aliquota.valor, aliquota.tipo },
        { QStringLiteral("CodProduto"), item.codigo.left(48), TipoTexto },
        { QStringLiteral("NomeProduto"), item.descricao.left(200), TipoTexto },
        { QStringLiteral("PrecoUnitario"), textoDecimal(item.valorUnitario), TipoDecimal },
        { QStringLiteral("Quantidade"), textoDecimal(item.quantidade), TipoDecimal },
        { QStringLiteral("Unidade"), QStringLiteral("UND").left(2), TipoTexto },
    };
    // The coupon's items carry no adjustment of their own.
    if (!enviar(QStringLiteral("VendeItem"), p))
        return false;
    return checar();
}

bool DriverDllG2::iniciaFechamentoCupom(PainelStatus* /*painel*/, bool desconto, const Decimal& valor)
{
    const Decimal quantia = valor.abs();
    // Nothing to adjust means no command, but the status is still checked so that the closing does
    // not go on with a printer in trouble.
    if (quantia.isZero())
        return checar();
    // The sign comes from `desconto` alone, whatever the sign received: 5.00 goes as "-5" for a
    // discount and "5" for a surcharge, both in ValorAcrescimo.
    const QString textoValor = textoDecimal(quantia);
    const QList<Parametro> p {
        { QStringLiteral("Cancelar"), kFalso, TipoLogico },
        { QStringLiteral("ValorAcrescimo"), desconto ? QLatin1Char('-') + textoValor : textoValor, TipoDecimal },
    };
    return executar(QStringLiteral("AcresceSubtotal"), p, false);
}

bool DriverDllG2::efetuaFormaPagamento(PainelStatus* /*painel*/, const QString& /*indiceEcf*/, const QString& nome,
    const QString& /*textoExtra*/, const Decimal& valor)
{
    // The name is cut to 16 characters here, in programaFormaPagamento, in
    // abreComprovanteVinculado and in naoFiscal alike, so a longer name is still the same payment
    // in all of them. Changing one cut means changing the others.
    return executar(QStringLiteral("PagaCupom"),
        { { QStringLiteral("NomeMeioPagamento"), nome.left(16), TipoTexto },
            { QStringLiteral("Valor"), textoDecimal(valor), TipoDecimal } },
        false);
}

bool DriverDllG2::terminaFechamentoCupom(PainelStatus* /*painel*/, const FechamentoCupom& fechamento)
{
    QList<Parametro> p;
    // A blank message is left out instead of being sent empty; a longer one loses what passes 492
    // characters.
    if (!fechamento.mensagem.trimmed().isEmpty())
        p << Parametro { QStringLiteral("TextoPromocional"), fechamento.mensagem.left(492), TipoTexto };
    return executar(QStringLiteral("EncerraDocumento"), p, false, true);
}

bool DriverDllG2::cancelaCupom(PainelStatus* /*painel*/)
{
    return executar(QStringLiteral("CancelaCupom"), {}, true, true);
}

bool DriverDllG2::cupomAberto()
{
    // The register is read without the check, so the question itself raises no status box. A
    // printer that cannot be started counts as having no open coupon.
    return iniciado() && Texto_Para_Inteiro(lerRegistro(kTipoDoc, nullptr, false).trimmed()) == 3;
}

bool DriverDllG2::avaliaRetorno()
{
    // The first round only checks the status. After a Yes, the next one restarts the equipment,
    // waits 7 seconds if the silent check is good, and checks again with the box. It ends with
    // true on a good status or false when the user declines. VerificaStatus is called directly, so
    // this happens even with VerificaRetornoCmd turned off.
    for (bool repetido = false;; repetido = true) {
        bloquearEntrada(true);
        if (repetido && enviar(QStringLiteral("ReinicializaEquipamento")) && VerificaStatus(false))
            QThread::sleep(7);
        // Input must be free again before the status box and the question, which need the user's
        // answer.
        bloquearEntrada(false);
        if (VerificaStatus(true))
            return true;
        if (ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"), QStringLiteral("IMPRESSÃO CUPOM FISCAL"),
                MsgPergunta)
            != RespSim)
            return false;
    }
}

// ---- linked receipts and management reports ----

int DriverDllG2::numeroCupom()
{
    // An empty or non-numeric reading gives 0.
    return lerRegistro(kCoo).trimmed().toInt();
}

bool DriverDllG2::abreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeForma, const QString& /*indiceEcf*/, const Decimal& valor)
{
    QList<Parametro> p;
    // The coupon number is optional: when blank, the COO parameter is not sent.
    if (!numeroCupom.trimmed().isEmpty())
        p << Parametro { QStringLiteral("COO"), numeroCupom.trimmed(), TipoInteiro };
    p << Parametro { QStringLiteral("NomeMeioPagamento"), nomeForma.trimmed().left(16), TipoTexto }
      << Parametro { QStringLiteral("Valor"), textoDecimal(valor), TipoDecimal };
    return executar(QStringLiteral("AbreCreditoDebito"), p, true);
}

bool DriverDllG2::textoComprovanteVinculado(const QString& linha)
{
    return executar(
        QStringLiteral("ImprimeTexto"), { { QStringLiteral("TextoLivre"), linha.left(492), TipoTexto } }, false);
}

// Closes a document only when one is in progress, then checks, feeds and cuts in either case. It
// can therefore be called with nothing open, and answers true if the status is good.
bool DriverDllG2::encerraSeEmEmissao()
{
    if (documentoEmEmissao() && !enviar(QStringLiteral("EncerraDocumento")))
        return false;
    if (!checar())
        return false;
    avancaECorta();
    return true;
}

bool DriverDllG2::comprovanteVinculadoAberto()
{
    return iniciado() && Texto_Para_Inteiro(lerRegistro(kTipoDoc, nullptr, false).trimmed()) == 13;
}

bool DriverDllG2::AbreRelatorioGerencial(const QString& codigo)
{
    QString gerencial = codigo.trimmed();
    // Without a code, the configured index is used, brought to at least two digits: "1" becomes
    // "01", and the stored default stays "00". A code given by the caller goes as it is, only
    // trimmed.
    if (gerencial.isEmpty())
        gerencial = QStringLiteral("%1").arg(
            Texto_Para_Inteiro(Le_Config_ZPM(kSistema, QStringLiteral("IndiceGerencialTEF"), QStringLiteral("00"))), 2,
            10, QLatin1Char('0'));
    return executar(
        QStringLiteral("AbreGerencial"), { { QStringLiteral("CodGerencial"), gerencial, TipoInteiro } }, true);
}

// ---- counters ----

QString DriverDllG2::numeroSerie()
{
    return lerRegistro(kSerie).trimmed();
}

QString DriverDllG2::contadorReinicioOperacao()
{
    return lerRegistro(kCro).trimmed();
}

QString DriverDllG2::contadorReducaoZ()
{
    return lerRegistro(kCrz).trimmed();
}

Decimal DriverDllG2::vendaBrutaDia()
{
    const QString valor = lerRegistro(kVendaBruta).trimmed();
    // An empty reading gives a default Decimal instead of reaching the conversion, so the caller
    // cannot tell a failed reading from a day without sales by the value alone.
    return valor.isEmpty() ? Decimal() : Converte_Texto_Float(valor);
}

Decimal DriverDllG2::grandeTotal()
{
    const QString valor = lerRegistro(kGt).trimmed();
    return valor.isEmpty() ? Decimal() : Converte_Texto_Float(valor);
}

// ---- readings, cash and programming ----

bool DriverDllG2::leituraX(PainelStatus* /*painel*/)
{
    return executar(QStringLiteral("EmiteLeituraX"), {}, true, true);
}

bool DriverDllG2::reducaoZ(PainelStatus* /*painel*/)
{
    return executar(QStringLiteral("EmiteReducaoZ"), {}, true, true);
}

// Prints the fiscal memory for a range of reductions or of dates, told apart by whether `inicial`
// has digits only. Reductions 10 to 30 give a wait of 10 × 20 + 45 = 245; dates 01/03/2024 to
// 31/03/2024 give 5 × 30 + 45 = 195. `tipo` "S", in either case, asks for the simplified reading
// and anything else for the complete one.
bool DriverDllG2::LeituraMemoriaFiscal(const QString& inicial, const QString& final, const QString& tipo)
{
    if (!iniciado())
        return false;
    const bool porReducao = somenteDigitos(inicial);
    // The reading takes long: the wait grows with the period asked for.
    const qint64 tempo = porReducao ? 10 * (final.toLongLong() - inicial.toLongLong()) + 45
                                    : 5 * dataCurta(inicial).daysTo(dataCurta(final)) + 45;
    m_biblioteca->chamar(DefineTimeout, 0, int(tempo));
    QList<Parametro> p;
    if (porReducao)
        p << Parametro { QStringLiteral("ReducaoFinal"), final, TipoInteiro }
          << Parametro { QStringLiteral("ReducaoInicial"), inicial, TipoInteiro };
    else
        p << Parametro { QStringLiteral("DataFinal"), final, TipoData }
          << Parametro { QStringLiteral("DataInicial"), inicial, TipoData };
    p << Parametro { QStringLiteral("Destino"), QStringLiteral("I"), TipoTexto }
      << Parametro { QStringLiteral("LeituraSimplificada"), tipo.toUpper() == QLatin1String("S") ? kVerdadeiro : kFalso,
             TipoLogico };
    if (!enviar(QStringLiteral("EmiteLeituraMF"), p) || !checar())
        return false;
    avancaECorta();
    m_biblioteca->chamar(DefineTimeout, m_handle, m_tempoResposta);
    return true;
}

bool DriverDllG2::leituraMemoriaFiscal(
    PainelStatus* /*painel*/, const QString& inicial, const QString& final, bool /*completa*/)
{
    // This printer always prints the complete reading.
    const auto curta
        = [](const QString& seis) { return Data_Seis_Digitos(seis).toString(QStringLiteral("dd/MM/yyyy")); };
    // The six-digit dates gain slashes here, so the call takes the date branch and not the one for
    // reductions.
    return LeituraMemoriaFiscal(curta(inicial), curta(final), QStringLiteral("C"));
}

// Issues a non-fiscal receipt in order: define the item, print it with its value, pay it when a
// payment form is given, and close the document. The result depends on the closing and on the
// status check after it. `valor` must already be in the printer's decimal form, since it is sent
// unchanged.
bool DriverDllG2::naoFiscal(const QString& nome, bool entrada, const QString& valor, const QString& formaPagamento)
{
    if (!iniciado())
        return false;
    enviar(QStringLiteral("DefineNaoFiscal"),
        { { QStringLiteral("NomeNaoFiscal"), nome, TipoTexto },
            { QStringLiteral("TipoNaoFiscal"), entrada ? kVerdadeiro : kFalso, TipoLogico } });
    enviar(QStringLiteral("EmiteItemNaoFiscal"),
        { { QStringLiteral("NomeNaoFiscal"), nome, TipoTexto }, { QStringLiteral("Valor"), valor, TipoDecimal } });
    if (!formaPagamento.isEmpty())
        enviar(QStringLiteral("PagaCupom"),
            { { QStringLiteral("NomeMeioPagamento"), formaPagamento.left(16), TipoTexto },
                { QStringLiteral("Valor"), valor, TipoDecimal } });
    if (!enviar(QStringLiteral("EncerraDocumento")) || !checar())
        return false;
    avancaECorta();
    return true;
}

bool DriverDllG2::sangria(PainelStatus* /*painel*/, const QString& valor)
{
    // No payment form is given, so the payment step is skipped for a withdrawal.
    return naoFiscal(QStringLiteral("SANGRIA"), false, textoDecimal(Valor_Texto_Para_Float(valor)), QString());
}

bool DriverDllG2::suprimento(PainelStatus* /*painel*/, const QString& valor)
{
    // Cash put in is an entry and is paid, under the name "DINHEIRO"; the name has to be one the
    // printer knows as a payment form.
    return naoFiscal(QStringLiteral("SUPRIMENTO"), true, textoDecimal(Valor_Texto_Para_Float(valor)),
        QStringLiteral("Dinheiro").toUpper());
}

bool DriverDllG2::valeTroco(PainelStatus* /*painel*/, const QString& /*valor*/)
{
    // No command is sent: the user gets a notice and the caller a refusal, without the driver
    // being started.
    ExibeMsg(QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"), QStringLiteral("IMPRESSORA FISCAL URANO"),
        MsgAviso);
    return false;
}

bool DriverDllG2::acionaGaveta(PainelStatus* /*painel*/)
{
    return executar(QStringLiteral("AbreGaveta"), {}, true);
}

bool DriverDllG2::programaHorarioVerao(const QString& /*escolha*/)
{
    return executar(QStringLiteral("AcertaHorarioVerao"), {}, true);
}

bool DriverDllG2::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    return executar(QStringLiteral("DefineMeioPagamento"),
        { { QStringLiteral("PermiteVinculado"), vinculadaTef ? kVerdadeiro : kFalso, TipoLogico },
            { QStringLiteral("NomeMeioPagamento"), descricao.left(16), TipoTexto } },
        true);
}

// Two decimals are always written here, unlike textoDecimal, which would send 17.00 as "17".
bool DriverDllG2::programaAliquota(const Decimal& aliquota)
{
    // The rate as a decimal number ("17,00"), whatever its number of digits.
    return executar(QStringLiteral("DefineAliquota"),
        { { QStringLiteral("AliquotaICMS"), kVerdadeiro, TipoLogico },
            { QStringLiteral("PercentualAliquota"),
                aliquota.toString(2, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(',')),
                TipoDecimal } },
        true);
}

} // namespace pellurix
