/*
 * Carries out the fiscal printer contract by calling the maker's library function by function. The
 * methods that send data turn their arguments into Windows-1252 buffers held in local variables,
 * so the pointers stay valid during the call. Nearly every answer passes through verdito: no
 * answer at all gives false, and any code other than 1 also shows the error box of
 * VerificaRetorno. Readings go through ler, which adds the buffer handling to that same check. The
 * port is opened only after Elgin.ini has been brought in line with the configured port, because
 * the library takes the port from there.
 */
#include "devices/elgin/DriverElgin.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/BibliotecaFabricante.h"
#include "devices/DataEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/elgin/FuncoesElgin.h"
#include "platform/Caminhos.h"
#include "shared/core/Win1252.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QFile>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("IMPRESSORA FISCAL ELGIN");

// A negative `maximo` means no limit. The cut is made before the conversion; Windows-1252 uses one
// byte per character, so a limit in characters is also one in bytes.
QByteArray texto(const QString& valor, int maximo = -1)
{
    return paraWin1252(maximo < 0 ? valor : valor.left(maximo));
}

// Amounts "0.00" and quantities "0.000" with the workstation's decimal comma.
QByteArray numero(const Decimal& valor, int casas)
{
    // Halves round up before the separator is changed: 2.345 with 2 places becomes "2.35" and goes
    // out as "2,35".
    return texto(valor.toString(casas, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(',')));
}

QString lido(const QByteArray& buffer)
{
    // The text ends at the first NUL, or at the end of the buffer when the library wrote none; the
    // bounded length keeps the scan inside it. Trimming then removes the blanks the buffer was
    // filled with.
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size()))))).trimmed();
}

QByteArray dataCompleta(const QString& seisDigitos)
{
    return texto(Data_Seis_Digitos(seisDigitos).toString(QStringLiteral("dd/MM/yyyy")));
}
} // namespace

DriverElgin::DriverElgin()
    : DriverElgin(std::make_unique<BibliotecaFabricante>(EcfElgin, QStringLiteral("Elgin.DLL")))
{
}

DriverElgin::DriverElgin(std::unique_ptr<BibliotecaFabricante> biblioteca)
    : m_biblioteca(std::move(biblioteca))
{
}

// Defined here and not in the header, where BibliotecaFabricante is only declared: unique_ptr
// needs the complete type to delete it.
DriverElgin::~DriverElgin() = default;

QString DriverElgin::CaminhoIni()
{
    return Arquivo_Na_Pasta_Do_Operador(QStringLiteral("Elgin.ini"));
}

QString DriverElgin::CaminhoIniSistema()
{
    return QStringLiteral("C:\\Windows\\System32\\Elgin.ini");
}

// Shows a box on each bad code, so a caller that gets false need not tell the operator again. For
// code -1 the text is "ERRO Nº:-1", a "|" and the library's message; if the library leaves the
// buffer blank, nothing follows the "|".
bool DriverElgin::VerificaRetorno(int codigo)
{
    if (codigo == 1)
        return true;
    int numeroErro = 0;
    QByteArray mensagem(100, ' ');
    m_biblioteca->chamar(elgin::RetornoImpressora, &numeroErro, mensagem.data());
    ExibeMsg(
        QStringLiteral("ERRO Nº:") + QString::number(codigo) + QLatin1Char('|') + lido(mensagem), kTitulo, MsgErro);
    return false;
}

// The library is not told the buffer's length, so `tamanho` must cover everything the function
// writes. Nothing is returned both when the call could not be made and when the code was bad; in
// the second case the operator has already seen the error.
std::optional<QString> DriverElgin::ler(const char* funcao, int tamanho, char preenchimento)
{
    QByteArray buffer(tamanho, preenchimento);
    const std::optional<int> codigo = m_biblioteca->chamar(funcao, buffer.data());
    if (!verdito(codigo))
        return std::nullopt;
    return lido(buffer);
}

// ---- the coupon ----

bool DriverElgin::abrirPorta()
{
    const QString arquivo = CaminhoIni();
    ArquivoIni ini(arquivo);
    if (!ini.existe()) {
        ExibeMsg(QStringLiteral("Arquivo de configuração \"ELGIN.INI\" não encontrado.|Diretório: ")
                + plataforma::caminhoLocal(arquivo),
            QStringLiteral("ERRO CONFIGURAÇÃO ELGIN"), MsgErro);
        return false;
    }
    // The library reads its port from the file: it follows the port configured for the operator, and a
    // copy in the system folder (which the library would read first) goes.
    const QString porta = Retorna_PortaImpressoraFiscal();
    // A missing entry reads as an empty text, so it counts as different from a configured port and
    // is written. The save must come before AbrePortaSerial, or the library would open the old
    // port. When the ports already agree, neither file is touched.
    if (ini.valor(QStringLiteral("Sistema"), QStringLiteral("Porta"), QString()) != porta) {
        QFile::remove(plataforma::caminhoLocal(CaminhoIniSistema()));
        ini.gravar(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta);
        ini.salvar();
    }
    const std::optional<int> codigo = m_biblioteca->chamar(elgin::AbrePortaSerial);
    if (!codigo)
        return false;
    const QString comunicacao = QStringLiteral("ERRO COMUNICAÇÃO FÍSICA");
    // These three codes get a box of their own first; VerificaRetorno below then shows its usual
    // one and makes the result false.
    if (*codigo == -50)
        ExibeMsg(QStringLiteral("Número de série inválido."), comunicacao, MsgErro);
    else if (*codigo == -5)
        ExibeMsg(QStringLiteral("Erro ao abrir a porta de comunicação."), comunicacao, MsgErro);
    else if (*codigo == -4)
        ExibeMsg(QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado no diretório de sistema do "
                                "Windows  \\windows\\system32  E/OU \\windows\\SysWOW64 dependendo da versão do "
                                "windows se 32 ou 64 Bits"),
            comunicacao, MsgErro);
    return VerificaRetorno(*codigo);
}

bool DriverElgin::fecharPorta()
{
    // A library that was never loaded has no port to close, so no call is made. The answer to the
    // close is not examined, and the method reports success either way.
    if (m_biblioteca->carregada())
        m_biblioteca->chamar(elgin::FechaPortaSerial);
    return true;
}

bool DriverElgin::abreCupom(PainelStatus* /*painel*/, const QString& /*cpfCnpj*/)
{
    // data() of an empty QByteArray points to a NUL, so the library receives an empty text and not
    // a null pointer. The customer's document is not sent here; it is printed by
    // terminaFechamentoCupom.
    QByteArray consumidor;
    return verdito(m_biblioteca->chamar(elgin::AbreCupom, consumidor.data()));
}

bool DriverElgin::vendeItem(PainelStatus* /*painel*/, const ItemCupom& item)
{
    // Code, description and aliquot are cut to 14, 200 and 2 characters. A quantity of 1.5 goes as
    // "1,500" and a price of 10 as "10,00". The item is sent with a zero discount; a discount on
    // the coupon goes through iniciaFechamentoCupom.
    QByteArray codigo = texto(item.codigo, 14);
    QByteArray descricao = texto(item.descricao, 200);
    QByteArray aliquota = texto(item.aliquota, 2);
    QByteArray tipoQuantidade = texto(QStringLiteral("F"));
    QByteArray quantidade = numero(item.quantidade, 3);
    QByteArray valor = numero(item.valorUnitario, 2);
    QByteArray tipoDesconto = texto(QStringLiteral("$"));
    QByteArray desconto = numero(Decimal(), 2);
    return verdito(m_biblioteca->chamar(elgin::VendeItem, codigo.data(), descricao.data(), aliquota.data(),
        tipoQuantidade.data(), quantidade.data(), 2, valor.data(), tipoDesconto.data(), desconto.data()));
}

bool DriverElgin::iniciaFechamentoCupom(PainelStatus* /*painel*/, bool desconto, const Decimal& valor)
{
    // The letter alone carries the direction, hence the absolute value: -5 with `desconto` on goes
    // as "D", "$", "5,00".
    QByteArray tipo = texto(desconto ? QStringLiteral("D") : QStringLiteral("A"));
    QByteArray tipoValor = texto(QStringLiteral("$"));
    QByteArray quantia = numero(valor.abs(), 2);
    return verdito(m_biblioteca->chamar(elgin::IniciaFechamentoCupom, tipo.data(), tipoValor.data(), quantia.data()));
}

bool DriverElgin::efetuaFormaPagamento(PainelStatus* /*painel*/, const QString& /*indiceEcf*/, const QString& nome,
    const QString& /*textoExtra*/, const Decimal& valor)
{
    // The same cut at 16 characters is used in abreComprovanteVinculado and
    // programaFormaPagamento. Change all three together, or a long name would no longer match
    // between them.
    QByteArray forma = texto(nome, 16);
    QByteArray quantia = numero(valor, 2);
    return verdito(m_biblioteca->chamar(elgin::EfetuaFormaPagamento, forma.data(), quantia.data()));
}

bool DriverElgin::terminaFechamentoCupom(PainelStatus* /*painel*/, const FechamentoCupom& f)
{
    // The four pieces are joined without line breaks; the width of 48 given to each is what keeps
    // them apart on paper.
    QByteArray mensagem = texto(Alinha_Esquerda(QStringLiteral("Cliente    : ") + f.cliente, 48)
        + Alinha_Esquerda(QStringLiteral("CPF / CNPJ : ") + f.cpfCnpj, 48) + Alinha_Esquerda(f.rodape1, 48)
        + Alinha_Esquerda(f.rodape2, 48));
    // The printer's verdict: a coupon it did not close is not reported as closed.
    return verdito(m_biblioteca->chamar(elgin::TerminaFechamentoCupom, mensagem.data()));
}

bool DriverElgin::cancelaCupom(PainelStatus* /*painel*/)
{
    return verdito(m_biblioteca->chamar(elgin::CancelaCupom));
}

bool DriverElgin::cupomAberto()
{
    int flags = 0;
    // Only the lowest bit counts: flags 33 means open, 32 does not. A failed reading also gives
    // false, so false alone does not prove that no coupon is open.
    return verdito(m_biblioteca->chamar(elgin::FlagsFiscais, &flags)) && (flags & 1) != 0;
}

bool DriverElgin::avaliaRetorno()
{
    // Repeats until the library returns 1 with an ack of 6, or the operator declines another try.
    // The code is tested directly and not through verdito, so a failure leads to the question
    // instead of the error box. Without an answer from the library there is nothing to retry, and
    // the loop ends at once.
    for (;;) {
        int ack = 0;
        int st1 = 0;
        int st2 = 0;
        const std::optional<int> codigo = m_biblioteca->chamar(elgin::VerificaEstadoImpressora, &ack, &st1, &st2);
        if (!codigo)
            return false;
        if (*codigo == 1 && ack == 6)
            return true;
        if (ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"), QStringLiteral("IMPRESSÃO CUPOM FISCAL"),
                MsgPergunta)
            != RespSim)
            return false;
    }
}

// ---- linked receipts and management reports ----

int DriverElgin::numeroCupom()
{
    const std::optional<QString> numero = ler(elgin::NumeroCupom, 6);
    // "000123" gives 123. A text that is not a number gives 0, so -1 is kept for a failed reading.
    return numero ? numero->toInt() : -1;
}

bool DriverElgin::abreComprovanteVinculado(
    const QString& /*numeroCupom*/, const QString& nomeForma, const QString& /*indiceEcf*/, const Decimal& valor)
{
    QByteArray forma = texto(nomeForma, 16);
    QByteArray quantia = numero(valor, 2);
    QByteArray cupom;
    if (!verdito(m_biblioteca->chamar(elgin::AbreComprovanteVinculado, forma.data(), quantia.data(), cupom.data())))
        return false;
    // Set only after the printer accepts. comprovanteVinculadoAberto answers from this flag and
    // the report's without asking the printer, so it knows only what this object opened.
    m_vinculadoAberto = true;
    return true;
}

bool DriverElgin::textoComprovanteVinculado(const QString& linha)
{
    QByteArray t = texto(linha);
    return verdito(m_biblioteca->chamar(elgin::UsaComprovanteVinculado, t.data()));
}

bool DriverElgin::fechaComprovanteVinculado()
{
    // A refused close leaves the flag on, so the receipt still counts as open and the close can be
    // tried again.
    if (!verdito(m_biblioteca->chamar(elgin::FechaComprovanteVinculado)))
        return false;
    m_vinculadoAberto = false;
    return true;
}

bool DriverElgin::abreRelatorioGerencial()
{
    if (!verdito(m_biblioteca->chamar(elgin::AbreRelatorioGerencial)))
        return false;
    m_relatorioAberto = true;
    return true;
}

bool DriverElgin::textoRelatorioGerencial(const QString& linha)
{
    QByteArray t = texto(linha);
    return verdito(m_biblioteca->chamar(elgin::RelatorioGerencial, t.data()));
}

bool DriverElgin::fechaRelatorioGerencial()
{
    // As with the linked receipt, the report stays marked as open until the printer accepts the
    // close.
    if (!verdito(m_biblioteca->chamar(elgin::FechaRelatorioGerencial)))
        return false;
    m_relatorioAberto = false;
    return true;
}

// ---- counters ----

QString DriverElgin::numeroSerie()
{
    return ler(elgin::NumeroSerie, 20).value_or(QString());
}

QString DriverElgin::contadorReinicioOperacao()
{
    return ler(elgin::NumeroOperacoesNaoFiscais, 6).value_or(QString());
}

QString DriverElgin::contadorReducaoZ()
{
    return ler(elgin::NumeroReducoes, 4).value_or(QString());
}

Decimal DriverElgin::grandeTotal()
{
    const std::optional<QString> lidoGt = ler(elgin::GrandeTotal, 18);
    // The total comes as digits without a separator, the last two being cents:
    // "000000000000123456" becomes 1234.56. A failed reading gives the default Decimal, so the
    // caller cannot tell it from a real zero.
    return lidoGt ? Converte_Texto_Float(*lidoGt).dividido(100, 2, Arredondamento::MeioParaCima) : Decimal();
}

Decimal DriverElgin::vendaBrutaDia()
{
    // The buffer starts as zeros and not blanks, so it still reads as the number 0 if the library
    // accepts the call but writes nothing.
    const std::optional<QString> venda = ler(elgin::VendaBruta, 14, '0');
    return venda ? Converte_Texto_Float(*venda).dividido(100, 2, Arredondamento::MeioParaCima) : Decimal();
}

// ---- readings, cash and programming ----

bool DriverElgin::leituraX(PainelStatus* /*painel*/)
{
    return verdito(m_biblioteca->chamar(elgin::LeituraX));
}

bool DriverElgin::reducaoZ(PainelStatus* /*painel*/)
{
    QByteArray data;
    QByteArray hora;
    return verdito(m_biblioteca->chamar(elgin::ReducaoZ, data.data(), hora.data()));
}

bool DriverElgin::leituraMemoriaFiscal(
    PainelStatus* /*painel*/, const QString& inicial, const QString& final, bool /*completa*/)
{
    // Both limits are taken as six-digit dates and sent with a four-digit year; this driver does
    // not read by reduction number.
    QByteArray primeira = dataCompleta(inicial);
    QByteArray ultima = dataCompleta(final);
    QByteArray tipo = texto(QStringLiteral("c"));
    return verdito(m_biblioteca->chamar(elgin::LeituraMemoriaFiscalData, primeira.data(), ultima.data(), tipo.data()));
}

bool DriverElgin::sangria(PainelStatus* /*painel*/, const QString& valor)
{
    // The typed text is parsed and written again, so "50" reaches the library as "50,00".
    QByteArray quantia = numero(Valor_Texto_Para_Float(valor), 2);
    return verdito(m_biblioteca->chamar(elgin::Sangria, quantia.data()));
}

bool DriverElgin::suprimento(PainelStatus* /*painel*/, const QString& valor)
{
    QByteArray quantia = numero(Valor_Texto_Para_Float(valor), 2);
    QByteArray forma = texto(QStringLiteral("DINHEIRO"));
    return verdito(m_biblioteca->chamar(elgin::Suprimento, quantia.data(), forma.data()));
}

bool DriverElgin::valeTroco(PainelStatus* /*painel*/, const QString& /*valor*/)
{
    ExibeMsg(QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"), kTitulo, MsgErro);
    return false;
}

bool DriverElgin::acionaGaveta(PainelStatus* /*painel*/)
{
    return verdito(m_biblioteca->chamar(elgin::AcionaGaveta));
}

// No wanted state is sent, so running this twice puts the setting back where it was.
bool DriverElgin::programaHorarioVerao(const QString& /*escolha*/)
{
    // The printer toggles its setting.
    return verdito(m_biblioteca->chamar(elgin::ProgramaHorarioVerao));
}

bool DriverElgin::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    QByteArray forma = texto(descricao, 16);
    QByteArray tef = texto(vinculadaTef ? QStringLiteral("1") : QStringLiteral("0"));
    return verdito(m_biblioteca->chamar(elgin::ProgramaFormaPagamentoMFD, forma.data(), tef.data()));
}

} // namespace pellurix
