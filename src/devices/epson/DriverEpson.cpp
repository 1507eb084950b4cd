/*
 * Carries out fiscal printer operations (coupon, linked receipt, management report, readings, cash
 * and programming) through calls to the Epson library. Arguments become Windows-1252 text or bare
 * digits, the call goes through m_biblioteca, and its code is then judged by Retorno, which also
 * asks the printer for its state. Most steps report a refusal to the user through julgar and
 * answer false. The serial port is the state shared between calls: some operations open and close
 * it around themselves with comPorta, while the coupon steps, the linked receipt and the
 * management report work on a port left open by an earlier step. A coupon runs from abreCupom
 * through vendeItem, iniciaFechamentoCupom and efetuaFormaPagamento to terminaFechamentoCupom.
 */
#include "devices/epson/DriverEpson.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/BibliotecaFabricante.h"
#include "devices/DataEcf.h"
#include "devices/epson/EstadoEpson.h"
#include "devices/epson/FuncoesEpson.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
// Characters in a printed line: it sets the padding, the centring, the dashed rule and the cut in
// imprimeLinha.
constexpr int kLargura = 56;
// Has four characters, as "ERRO" has, so mid(4, 1000) drops either mark from a Retorno text and
// leaves the part shown to the user.
const QString kOk = QStringLiteral("OK__");

// A negative maximo means no cut. The cut counts characters before the encoding. Callers keep the
// result in a local QByteArray, because the library receives a raw pointer that must stay valid
// during the call.
QByteArray textoDriverEpson(const QString& valor, int maximo = -1)
{
    return paraWin1252(maximo < 0 ? valor : valor.left(maximo));
}

// Reads up to the first NUL, or up to the buffer's size when the library wrote none, and trims the
// blanks the buffer was filled with. An untouched buffer therefore reads as an empty text.
QString lidoDriverEpson(const QByteArray& buffer)
{
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size()))))).trimmed();
}

// The buffer as the library left it, positions kept.
QString bruto(const QByteArray& buffer)
{
    // Nothing is trimmed here: the callers cut fields at fixed offsets, such as 58 and 64 in the
    // day's data, and a lost leading blank would shift them all.
    return deWin1252(buffer.left(int(qstrnlen(buffer.constData(), size_t(buffer.size())))));
}

// Used for the coupon's closing lines that are not centred, which are filled with spaces on the
// right up to kLargura.
QString linha(const QString& conteudo)
{
    return Completa_Direita(QStringLiteral(" "), conteudo, kLargura);
}

// A message line that is blank goes empty.
QByteArray mensagem(const QString& conteudo)
{
    // The trim serves only the test. A line made of padding alone is sent as an empty string,
    // while a line with content keeps its spaces and so its alignment.
    return textoDriverEpson(conteudo.trimmed().isEmpty() ? QString() : conteudo);
}
} // namespace

// The usual way in: builds the loader for InterfaceEpson.dll and hands it to the other
// constructor.
DriverEpson::DriverEpson()
    : DriverEpson(std::make_unique<BibliotecaFabricante>(12, QStringLiteral("InterfaceEpson.dll")))
{
}

// Takes ownership of the given library object, so a caller can supply its own in place of the
// default one.
DriverEpson::DriverEpson(std::unique_ptr<BibliotecaFabricante> biblioteca)
    : m_biblioteca(std::move(biblioteca))
{
}

// Defined here, where BibliotecaFabricante is a complete type, as deleting it through a unique_ptr
// requires.
DriverEpson::~DriverEpson() = default;

// ---- the driver's own routines ----

QString DriverEpson::FormataValor(int casas, const Decimal& valor)
{
    // Gives the amount as digits with the decimal point implied, so the same casas must go to the
    // library beside it. With casas 2, 12.34 becomes "1234" and 0.05 goes from "005" to "5". Ties
    // round to the even digit: 0.125 gives 0.12, hence "12".
    QString digitos = valor.toString(casas, Arredondamento::MeioParaPar);
    // The sign is set aside first, since a leading minus would stop the removal of zeros below.
    const bool negativo = digitos.startsWith(QLatin1Char('-'));
    digitos.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    // Stops at one digit, so zero stays "0" and does not become an empty text.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // A negative amount that rounds to zero loses its sign: "-0.00" ends as "0", not "-0".
    return negativo && digitos != QLatin1String("0") ? QLatin1Char('-') + digitos : digitos;
}

QString DriverEpson::AliquotaEpson(const QString& codigo)
{
    // The position in the table is the numeric code less one: "01" gives "Ta" and "10" gives "Tj".
    static const char* const kTributadas[] = { "Ta", "Tb", "Tc", "Td", "Te", "Tf", "Tg", "Th", "Ti", "Tj" };
    bool numero = false;
    const int indice = codigo.toInt(&numero);
    // Two characters are required, so "1" is not taken for "01". Numbers outside 1 to 10, such as
    // "11", also skip the table and reach the end unchanged.
    if (numero && codigo.size() == 2 && indice >= 1 && indice <= 10)
        return QString::fromLatin1(kTributadas[indice - 1]);
    if (codigo == QLatin1String("FF"))
        return QStringLiteral("F1");
    if (codigo == QLatin1String("II"))
        return QStringLiteral("I1");
    if (codigo == QLatin1String("NU") || codigo == QLatin1String("NN"))
        return QStringLiteral("N1");
    // A code with no translation goes as it came, and the library is left to accept or refuse it.
    return codigo;
}

DriverEpson::Configuracao DriverEpson::configuracao()
{
    // Must come before the reading, so that the INI file is there to be opened. The settings are
    // not cached: each call reads the file again, and a changed speed or number of decimals counts
    // from the next operation.
    Cria_Ini_Epson();
    const ArquivoIni ini(caminhoIniEpson());
    const QString secao = QStringLiteral("Impressora_Fiscal_Epson");
    const auto inteiro = [&](const char* chave) {
        return int(Texto_Para_Inteiro(ini.valor(secao, QString::fromLatin1(chave), QString())));
    };
    // The order must match the fields of Configuracao: speed, lines per item, quantity decimals,
    // price decimals.
    return { inteiro("Imp_Fiscal-Velocidade"), inteiro("Imp_Fiscal-LinhasPorItem"),
        inteiro("Imp_Fiscal-CasasDecimaisQuant"), inteiro("Imp_Fiscal-CasasDecimaisPreco") };
}

QString DriverEpson::Retorno(const QString& comando, int codigo)
{
    // Builds the text by which a command is judged. It asks the library for the printer's state,
    // so it has to run right after the command and before the port closes. The buffers are sized
    // for this one call and blank-filled, so whatever the library leaves unwritten is trimmed
    // away.
    QByteArray impressora(16, ' ');
    QByteArray fiscal(16, ' ');
    QByteArray retorno(4, ' ');
    QByteArray execucao(100, ' ');
    const std::optional<int> estado = m_biblioteca->chamar(
        epson::ObterEstadoImpressoraEX, impressora.data(), fiscal.data(), retorno.data(), execucao.data());
    QString resultado = QStringLiteral("ERRO");
    QString estadoImpressora;
    QString estadoFiscal;
    // "OK__" needs both codes to be zero: the command's own and that of the state query. A command
    // that answered 0 still counts as "ERRO" when the state cannot be read, and the two state
    // descriptions then stay empty.
    if (estado && *estado == 0) {
        if (codigo == 0)
            resultado = kOk;
        estadoImpressora = epson::Descreve_Estado_Impressora(lidoDriverEpson(impressora));
        estadoFiscal = epson::Descreve_Estado_Fiscal(lidoDriverEpson(fiscal));
    }
    // The mark comes first because callers test it with startsWith and then skip four characters
    // for the message.
    return resultado + QStringLiteral("Retorno da Função..:[") + resultado + QStringLiteral("] |Estado da Execução :[")
        + lidoDriverEpson(execucao) + QStringLiteral("] |Comando............:[") + comando.trimmed()
        + QStringLiteral("] |Estado do ECF .....:[") + estadoImpressora.trimmed()
        + QStringLiteral("] |Estado Fiscal .....:[") + estadoFiscal.trimmed() + QStringLiteral("] ");
}

bool DriverEpson::julgar(
    const char* funcao, std::optional<int> codigo, const QString& titulo, const QString& linhas, QString* ultimo)
{
    // A library without the function has been told by the loader.
    if (!codigo)
        return false;
    // The command has already run, as callers pass the result of chamar as an argument. Only now
    // is the state asked, so it describes that command.
    const QString resultado = Retorno(QString::fromLatin1(funcao), *codigo);
    // Filled on success as well as on failure, when the caller gives a pointer.
    if (ultimo)
        *ultimo = resultado;
    if (resultado.startsWith(kOk))
        return true;
    // Shows the caller's lines followed by the printer's account without its four-character mark.
    ExibeMsg(linhas + QLatin1Char('|') + resultado.mid(4, 1000), titulo, MsgErro);
    return false;
}

template <class Comando> bool DriverEpson::comPorta(Comando comando)
{
    // When the port does not open, the command is not run; abrirPorta has already reported the
    // reason where it could.
    if (!abrirPorta())
        return false;
    const bool ok = comando();
    // Closes after failure as well as success. A caller that goes on talking to the printer after
    // a method built on comPorta must open the port again, as TrocaFormaPagamento does.
    fecharPorta();
    return ok;
}

QString DriverEpson::mensagemExecucao()
{
    // Fetches only the execution text, in capitals, so that abreCupom can search it for words. The
    // call's code is not looked at: a query that wrote nothing gives an empty text, which matches
    // none of them.
    QByteArray impressora(16, ' ');
    QByteArray fiscal(16, ' ');
    QByteArray retorno(4, ' ');
    QByteArray execucao(100, ' ');
    m_biblioteca->chamar(
        epson::ObterEstadoImpressoraEX, impressora.data(), fiscal.data(), retorno.data(), execucao.data());
    return lidoDriverEpson(execucao).toUpper();
}

QString DriverEpson::dadosJornada()
{
    // Needs an open port. The text is returned with its positions kept, because EstadoJornada
    // reads offset 64 and numeroCupom reads offset 58. A failure gives an empty text and shows no
    // message of its own, since Retorno is used here without julgar.
    QByteArray buffer(70, ' ');
    const std::optional<int> codigo = m_biblioteca->chamar(epson::ObterDadosJornada, buffer.data());
    if (!codigo || !Retorno(QString::fromLatin1(epson::ObterDadosJornada), *codigo).startsWith(kOk))
        return {};
    return bruto(buffer);
}

QString DriverEpson::EstadoJornada()
{
    // Has three answers: open, closed, and empty when the data could not be read. abreCupom
    // compares with "FECHADA", so an unread state does not make it open the fiscal day.
    const QString dados = dadosJornada();
    if (dados.isEmpty())
        return {};
    // One character at offset 64 decides; anything but "1" counts as closed.
    return dados.mid(64, 1) == QLatin1String("1") ? QStringLiteral("ABERTA") : QStringLiteral("FECHADA");
}

QString DriverEpson::codigoEstadoCupom(bool abrirPorta)
{
    // The parameter hides the method of the same name, hence this->. The port is not closed here,
    // and abreCupom relies on that.
    if (abrirPorta && !this->abrirPorta())
        return {};
    QByteArray buffer(57, ' ');
    const std::optional<int> codigo = m_biblioteca->chamar(epson::ObterEstadoCupom, buffer.data());
    if (!codigo || !Retorno(QString::fromLatin1(epson::ObterEstadoCupom), *codigo).startsWith(kOk))
        return {};
    // The first two characters hold the state code; they are taken without trimming.
    return bruto(buffer).left(2);
}

QString DriverEpson::EstadoCupom()
{
    // Opens the port and leaves it open. An empty answer means that the state is unknown, which is
    // neither open nor closed.
    const QString codigo = codigoEstadoCupom(true);
    if (codigo.isEmpty())
        return {};
    // Only "00" counts as closed. Any other code, including those of a linked receipt tested in
    // comprovanteVinculadoAberto, answers "ABERTO".
    return codigo == QLatin1String("00") ? QStringLiteral("FECHADO") : QStringLiteral("ABERTO");
}

QString DriverEpson::IndiceFormaPagamento(const QString& nome)
{
    // Room for 20 entries of 44 characters plus one: 20 * 44 + 1 = 881. QtdeFormasPagamento reads
    // the same layout, so the sizes must change together.
    QByteArray buffer(881, ' ');
    if (!julgar(epson::ObterTabelaPagamentos, m_biblioteca->chamar(epson::ObterTabelaPagamentos, buffer.data()),
            QStringLiteral("ERRO - OBTENDO TAB PLANOS PGTO - EPSON"),
            QStringLiteral("Erro obtendo tabela de planos de pagamento. ")))
        return {};
    const QString tabela = bruto(buffer);
    for (int i = 0; i < 20; ++i) {
        // Each entry starts with a two-character index, followed by a name of 15. For i = 2 the
        // entry starts at 88, the index is at 88 and 89, and the name runs from 90 to 104.
        const QString entrada = tabela.mid(i * 44, 44);
        // The first entry whose name contains the text wins, with case respected. A short name can
        // therefore match a longer one, and a text of more than 15 characters matches none.
        if (entrada.mid(2, 15).contains(nome))
            return entrada.left(2);
    }
    // Empty means not found, and also that the table could not be read; in the second case a
    // message may have been shown.
    return {};
}

int DriverEpson::QtdeFormasPagamento()
{
    // Answers 0 both for an empty table and for a failed reading; programaFormaPagamento stops in
    // either case.
    QByteArray buffer(881, ' ');
    if (!julgar(epson::ObterTabelaPagamentos, m_biblioteca->chamar(epson::ObterTabelaPagamentos, buffer.data()),
            QStringLiteral("OBTENDO TABELA DE PGTO - EPSON"),
            QStringLiteral("Erro obtendo tabela de pagamentos ECF. ")))
        return 0;
    const QString tabela = bruto(buffer);
    int quantidade = 0;
    // Counts up to the first blank name, so entries after a gap are not counted. With names at
    // offsets 2, 46 and 90 and blanks at 134, the result is 3.
    while (quantidade < 20 && !tabela.mid(quantidade * 44 + 2, 15).trimmed().isEmpty())
        ++quantidade;
    return quantidade;
}

bool DriverEpson::TrocaFormaPagamento(const QString& indiceOrigem, const QString& nomeDestino, const Decimal& valor)
{
    // Moves an amount already paid from one payment form to another, programming the destination
    // first if the printer does not have it.
    if (!abrirPorta())
        return false;
    QString destino = IndiceFormaPagamento(nomeDestino);
    if (destino.isEmpty()) {
        // programaFormaPagamento runs inside comPorta and closes the port, so it is opened again
        // before the second lookup, which finds the index given to the new form.
        if (!programaFormaPagamento(nomeDestino, false) || !abrirPorta())
            return false;
        destino = IndiceFormaPagamento(nomeDestino);
    }
    // The same number of decimals formats the amount and goes with it: 10.00 with casas 2 is sent
    // as "1000" and 2.
    const int casas = configuracao().casasPreco;
    QByteArray origem = textoDriverEpson(indiceOrigem, 2);
    QByteArray alvo = textoDriverEpson(destino, 2);
    QByteArray quantia = textoDriverEpson(FormataValor(casas, valor));
    const bool ok = julgar(epson::CancelarPagamento,
        m_biblioteca->chamar(epson::CancelarPagamento, origem.data(), alvo.data(), quantia.data(), casas),
        QStringLiteral("ERRO - CANCELAR FORMA DE PGTO - EPSON"),
        QStringLiteral("Erro tentando cancelar forma de pagamento. "));
    fecharPorta();
    return ok;
}

bool DriverEpson::CancelaCupom(bool abrir, bool fechar)
{
    // The two flags let a caller that already holds the port keep it: abreCupom passes false for
    // both and goes on to open the new coupon.
    if (abrir && !abrirPorta())
        return false;
    const std::optional<int> codigo = m_biblioteca->chamar(epson::FiscalCancelarCupom);
    // The result is read before the port closes, and judged after.
    const QString resultado = codigo ? Retorno(QString::fromLatin1(epson::FiscalCancelarCupom), *codigo) : QString();
    if (fechar)
        fecharPorta();
    if (!codigo)
        return false;
    if (resultado.startsWith(kOk))
        return true;
    ExibeMsg(QStringLiteral("Erro tentando cancelar último cupom fiscal. |") + resultado.mid(4, 1000),
        QStringLiteral("CANCELAR ÚLTIMO CUPOM FISCAL - EPSON"), MsgErro);
    return false;
}

// ---- the coupon ----

bool DriverEpson::abrirPorta()
{
    // On success the port stays open, and closing it is the caller's task. The speed comes from
    // the INI file and the port number from this machine's settings in the session.
    const Configuracao c = configuracao();
    return julgar(epson::SerialAbrirPorta,
        m_biblioteca->chamar(epson::SerialAbrirPorta, c.velocidade, sessao().ConfigLocalMaq.iPortaImpressoraFiscal),
        QStringLiteral("ERRO NA ABERTURA DA PORTA - EPSON"),
        QStringLiteral("Verifique se o ECF está ligado e On-Line. |Talvez você esteja utilizando indevidamente a "
                       "porta FISCO do ECF, e o correto é a porta PC do ECF. |É importante tambêm copiar os arquivos "
                       "ATUALIZADOS [InterfaceEpson.dll], [.lib] e [.xml] para a pasta principal deste sistema e "
                       "tambêm para a pasta System32 ou SysWOW64 do Windows. |Função EPSON_Serial_Abrir_Porta. "));
}

bool DriverEpson::fecharPorta()
{
    // Nothing is called unless the library is loaded, and the code of the closing is not judged,
    // so the answer is true in every case.
    if (m_biblioteca->carregada())
        m_biblioteca->chamar(epson::SerialFecharPorta);
    return true;
}

bool DriverEpson::abrirCupomUmaVez(const QString& cpfCnpj, QString& resultado)
{
    // One attempt, without messages about a refusal. False means only that the function could not
    // be called; a coupon refused by the printer still answers true, and the caller must look at
    // resultado.
    QByteArray documento = textoDriverEpson(cpfCnpj);
    // An empty QByteArray still gives a pointer to a NUL, so the library receives empty strings
    // and not null pointers.
    QByteArray vazio1;
    QByteArray vazio2;
    QByteArray vazio3;
    const std::optional<int> codigo = m_biblioteca->chamar(
        epson::FiscalAbrirCupom, documento.data(), vazio1.data(), vazio2.data(), vazio3.data(), 2);
    if (!codigo)
        return false;
    resultado = Retorno(QString::fromLatin1(epson::FiscalAbrirCupom), *codigo);
    return true;
}

bool DriverEpson::abreCupom(PainelStatus* painel, const QString& cpfCnpj)
{
    // This query also opens the port, which every later step here uses and which stays open for
    // the items that follow.
    if (EstadoCupom() == QLatin1String("ABERTO")) {
        ExibeMsg(QStringLiteral("Já existe um cupom fiscal em aberto. |Clique OK para cancelar o cupom em aberto e |"
                                "abrir um novo cupom fiscal. "),
            QStringLiteral("CUPOM FISCAL EM ABERTO - EPSON"), MsgInformacao);
        CancelaCupom(false, false);
    }
    QString resultado;
    if (!abrirCupomUmaVez(cpfCnpj, resultado))
        return false;
    // Asked right after the first attempt, so the text concerns that attempt.
    const QString mensagem = mensagemExecucao();
    // All five fragments must appear in the text. They step around the accented letters of
    // "máximo" and "período", so the match does not depend on how those letters arrive.
    bool limite = true;
    for (const char* parte : { "LIMITE", "XIMO", "DO PER", "FISCAL", "ATINGIDO" })
        limite = limite && mensagem.contains(QLatin1String(parte));
    if (limite) {
        ExibeMsg(QStringLiteral("Redução Z está pendente. |(Limite máximo do período fiscal foi atingido). |Clique "
                                "OK para emitir redução Z agora"),
            QStringLiteral("REDUÇÃO Z PENDENTE - EPSON"), MsgInformacao);
        // A reduction that failed (told) leaves the period as it was: the coupon is not tried again.
        if (!reducaoZ(painel) || !abrirCupomUmaVez(cpfCnpj, resultado))
            return false;
    }
    // Checked after the Z reduction, so the day's state is the current one. resultado is replaced
    // by each new attempt, and the last one decides below.
    if (EstadoJornada() == QLatin1String("FECHADA")) {
        ExibeMsg(QStringLiteral("Jornada fiscal ainda não foi aberta. |Clique OK para abrir jornada fiscal agora. "),
            QStringLiteral("JORNADA FISCAL NÃO ABERTA - EPSON"), MsgInformacao);
        // The code is not judged here; whether the day was opened shows in the attempt that
        // follows.
        m_biblioteca->chamar(epson::AbrirJornada);
        if (!abrirCupomUmaVez(cpfCnpj, resultado))
            return false;
    }
    if (resultado.startsWith(kOk))
        return true;
    ExibeMsg(QStringLiteral("Erro ao tentar abrir cupom fiscal. |Função EPSON_Fiscal_Abrir_Cupom. |")
            + resultado.mid(4, 1000),
        QStringLiteral("ERRO NA ABERTURA DO CUPOM - EPSON"), MsgErro);
    return false;
}

bool DriverEpson::vendeItem(PainelStatus* /*painel*/, const ItemCupom& item)
{
    const Configuracao c = configuracao();
    // The code is cut to 14 characters before dots and accents go, so the text sent may be
    // shorter. The product lookup below uses item.codigo as it came, since a cleaned code might
    // not match the record.
    const QString codigoLimpo = Retira_Acentos(Remove_Pontos(item.codigo.left(14)));
    const QString aliquota = AliquotaEpson(item.aliquota);
    QByteArray codigo = textoDriverEpson(codigoLimpo);
    QByteArray descricao = textoDriverEpson(Retira_Acentos(item.descricao.left(233)));
    QByteArray quantidade = textoDriverEpson(FormataValor(c.casasQuantidade, item.quantidade));
    // The unit of measure is not part of the item: it is read from the product's record and cut to
    // two characters.
    QByteArray unidade = textoDriverEpson(
        MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo, QStringLiteral("MEDIDA")),
        2);
    QByteArray preco = textoDriverEpson(FormataValor(c.casasPreco, item.valorUnitario));
    QByteArray tributo = textoDriverEpson(aliquota);
    // Quantity and price each travel with their own number of decimals. With 3 for quantity and 2
    // for price, 1.500 at 12.34 goes as "1500", 3 and "1234", 2.
    const std::optional<int> codigoRetorno
        = m_biblioteca->chamar(epson::FiscalVenderItem, codigo.data(), descricao.data(), quantidade.data(),
            c.casasQuantidade, unidade.data(), preco.data(), c.casasPreco, tributo.data(), c.linhasPorItem);
    if (!codigoRetorno)
        return false;
    const QString resultado = Retorno(QString::fromLatin1(epson::FiscalVenderItem), *codigoRetorno);
    if (resultado.startsWith(kOk))
        return true;
    // This explanation is shown in addition to the general error below, not in place of it.
    if (resultado.toUpper().contains(QLatin1String("ALIQUOTA INVALIDA")))
        ExibeMsg(QStringLiteral("Alíquota ") + aliquota
                + QStringLiteral(" é inválida para seu ECF. |Alíquota inválida "
                                 "no item de código ")
                + codigoLimpo
                + QStringLiteral(". |Veja na leituraX que esta alíquota é inexistente para seu ECF. |Você deve alterar "
                                 "o cadastro do produto |com este código de ítem, e modificar o campo [Trib. ñ "
                                 "contrib], |colocando um tributo válido. Uma sugestão seria você verificar |no "
                                 "cadastro de algum produto já emitido com sucesso, veficando |como este campo foi "
                                 "informado. "),
            QStringLiteral("ALÍQUOTA INVÁLIDA - EPSON"), MsgErro);
    ExibeMsg(QStringLiteral("Erro ao tentar vender Ítem. |Função EPSON_Fiscal_Vender_Item. |") + resultado.mid(4, 1000),
        QStringLiteral("ERRO VENDENDO ÍTEM - EPSON"), MsgErro);
    return false;
}

bool DriverEpson::iniciaFechamentoCupom(PainelStatus* /*painel*/, bool desconto, const Decimal& valor)
{
    // With no discount or surcharge there is nothing to send, and the closing may go on.
    if (valor.isZero())
        return true;
    const int casas = configuracao().casasPreco;
    // The amount goes without a sign; the direction is told by the desconto flag, sent as 1 or 0.
    QByteArray quantia = textoDriverEpson(FormataValor(casas, valor.abs()));
    return julgar(epson::FiscalDescontoAcrescimoSubtotal,
        m_biblioteca->chamar(epson::FiscalDescontoAcrescimoSubtotal, quantia.data(), casas, desconto ? 1 : 0, 0),
        QStringLiteral("INICIO FECHAMENTO CUPOM FISCAL - EPSON"),
        QStringLiteral("Erro iniciando fechamento do cupom fiscal. "));
}

bool DriverEpson::efetuaFormaPagamento(PainelStatus* /*painel*/, const QString& indiceEcf, const QString& /*nome*/,
    const QString& /*textoExtra*/, const Decimal& valor)
{
    // The payment is identified by its index alone, cut to two characters; the name is not used. A
    // blank index is refused here, before the library is called.
    const QString indice = indiceEcf.left(2);
    if (indice.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Índice ECF do plano de pagamento deve ser configurado.|Índice ECF = \"") + indice
                + QLatin1Char('"'),
            QStringLiteral("ECF - PLANO DE PAGAMENTO"), MsgErro);
        return false;
    }
    const int casas = configuracao().casasPreco;
    QByteArray forma = textoDriverEpson(indice);
    QByteArray quantia = textoDriverEpson(FormataValor(casas, valor));
    QByteArray vazio1;
    QByteArray vazio2;
    return julgar(epson::FiscalPagamento,
        m_biblioteca->chamar(epson::FiscalPagamento, forma.data(), quantia.data(), casas, vazio1.data(), vazio2.data()),
        QStringLiteral("FORMA DE PAGAMENTO - EPSON"),
        QStringLiteral("Erro efetuando Forma de Pagamento Cupom Fiscal. "));
}

bool DriverEpson::terminaFechamentoCupom(PainelStatus* /*painel*/, const FechamentoCupom& f)
{
    // Decides where the tax line goes. With district or city, the sixth line holds the address and
    // the eighth the taxes, and rodape2 is not printed. With neither, the taxes move up to the
    // sixth line and rodape2 takes the eighth.
    const bool semLocal = (f.bairro + f.cidade).trimmed().isEmpty();
    // All eight positions are passed, so an unused line goes as an empty string. The customer is
    // left out when the name contains "CONSUMIDOR", and an address of only commas and spaces
    // counts as empty. The sixth line is never blank, because of its "<AS>" prefix.
    QByteArray linhas[8] = {
        mensagem(QString(kLargura, QLatin1Char('-'))),
        mensagem(f.cliente.contains(QLatin1String("CONSUMIDOR")) ? QString()
                                                                 : linha(QStringLiteral("Cliente.: ") + f.cliente)),
        QByteArray(),
        mensagem(linha(QStringLiteral("Vendedor: ") + f.vendedor)),
        mensagem(QString(f.endereco).remove(QLatin1Char(',')).trimmed().isEmpty() ? QString() : linha(f.endereco)),
        mensagem(QStringLiteral("<AS>")
            + linha(
                semLocal ? f.linhaTributos : f.bairro + QStringLiteral(", ") + f.cidade + QLatin1Char(' ') + f.estado)),
        mensagem(Centraliza_Espacos(f.rodape1.trimmed(), kLargura)),
        mensagem(semLocal ? Centraliza_Espacos(f.rodape2.trimmed(), kLargura) : linha(f.linhaTributos)),
    };
    const QString titulo = QStringLiteral("TERMINANDO FECHAMENTO CUPOM - EPSON");
    const QString erro = QStringLiteral("Erro terminando Fechamento do Cupom Fiscal. ");
    // The message has to be accepted first: if it fails, the method returns and the coupon is not
    // closed.
    if (!julgar(epson::FiscalImprimirMensagem,
            m_biblioteca->chamar(epson::FiscalImprimirMensagem, linhas[0].data(), linhas[1].data(), linhas[2].data(),
                linhas[3].data(), linhas[4].data(), linhas[5].data(), linhas[6].data(), linhas[7].data()),
            titulo, erro))
        return false;
    return julgar(epson::FiscalFecharCupom, m_biblioteca->chamar(epson::FiscalFecharCupom, 1, 0), titulo, erro);
}

bool DriverEpson::avaliaRetorno()
{
    // Repeats until the printer's state is read or the user declines. On success the port stays
    // open for the printing that follows; before a new try it is closed, so that each round starts
    // with a fresh opening.
    for (;;) {
        if (abrirPorta()) {
            QByteArray buffer(20, ' ');
            if (julgar(epson::ObterEstadoImpressora, m_biblioteca->chamar(epson::ObterEstadoImpressora, buffer.data()),
                    QStringLiteral("ERRO ESTADO DO ECF - EPSON"), QStringLiteral("Erro obtendo estado do ECF. ")))
                return true;
        }
        if (ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"), QStringLiteral("IMPRESSÃO CUPOM FISCAL"),
                MsgPergunta)
            != RespSim)
            return false;
        fecharPorta();
    }
}

bool DriverEpson::analisaEstado(const QString& comando, int codigo)
{
    // Does more than test the code: Retorno asks the printer's state too, so the port must be open
    // and a code of 0 may still answer false.
    return Retorno(comando, codigo).startsWith(kOk);
}

// ---- linked receipts and management reports ----

int DriverEpson::numeroCupom()
{
    // The number takes six characters from offset 58, so "000123" gives 123. If the data could not
    // be read, the text is empty and the result is 0. The port must already be open.
    return dadosJornada().mid(58, 6).trimmed().toInt();
}

bool DriverEpson::abreComprovanteVinculado(
    const QString& /*numeroCupom*/, const QString& /*nomeForma*/, const QString& indiceEcf, const Decimal& valor)
{
    // The port is left open on success, because imprimeLinha does not open one. The receipt is
    // tied to the payment by its index, and the coupon number and form name are not used.
    if (!abrirPorta())
        return false;
    const int casas = configuracao().casasPreco;
    QByteArray indice = textoDriverEpson(indiceEcf, 2);
    QByteArray quantia = textoDriverEpson(FormataValor(casas, valor));
    QByteArray parcelas = textoDriverEpson(QStringLiteral("1"));
    return julgar(epson::AbrirCCD,
        m_biblioteca->chamar(epson::AbrirCCD, indice.data(), quantia.data(), casas, parcelas.data()),
        QStringLiteral("ERRO ABRINDO CCD - EPSON"), QStringLiteral("Erro abrindo CCD. "));
}

bool DriverEpson::imprimeLinha(const QString& conteudo)
{
    // Text beyond 56 characters is cut, not carried to another line, so longer content must be
    // split by the caller.
    QByteArray t = textoDriverEpson(conteudo, kLargura);
    return julgar(epson::ImprimirLinha, m_biblioteca->chamar(epson::ImprimirLinha, t.data()),
        QStringLiteral("ERRO COMPROV VINCULADO - EPSON"),
        QStringLiteral("Erro imprimindo linha no comprovante vinculado. "));
}

bool DriverEpson::fechaComprovanteVinculado()
{
    // comPorta opens the port for this command and closes it at the end, which also ends the use
    // made by the printed lines.
    return comPorta([this] {
        return julgar(epson::FecharCCD, m_biblioteca->chamar(epson::FecharCCD, 1),
            QStringLiteral("ERRO COMPROV VINCULADO - EPSON"),
            QStringLiteral("Erro fechando comprovante vinculado CCD. "));
    });
}

bool DriverEpson::comprovanteVinculadoAberto()
{
    return comPorta([this] {
        QByteArray buffer(57, ' ');
        if (!julgar(epson::ObterEstadoCupom, m_biblioteca->chamar(epson::ObterEstadoCupom, buffer.data()),
                QStringLiteral("OBTENDO ESTADO DO CUPOM - EPSON"), QStringLiteral("Erro obtendo estado do cupom. ")))
            return false;
        // Three codes count as an open receipt. False covers the other codes and also a port or
        // state that could not be read, so it does not prove that the receipt is closed.
        const QString codigo = bruto(buffer).left(2);
        return codigo == QLatin1String("02") || codigo == QLatin1String("04") || codigo == QLatin1String("05");
    });
}

bool DriverEpson::abreRelatorioGerencial()
{
    // As with the linked receipt, the port stays open for the lines, and fechaRelatorioGerencial
    // closes it.
    if (!abrirPorta())
        return false;
    QByteArray numero = textoDriverEpson(QStringLiteral("1"));
    return julgar(epson::AbrirRelatorioGerencial, m_biblioteca->chamar(epson::AbrirRelatorioGerencial, numero.data()),
        QStringLiteral("ABRINDO RELAT GERENCIAL - EPSON"), QStringLiteral("Erro abrindo relatório gerencial. "));
}

bool DriverEpson::fechaRelatorioGerencial()
{
    return comPorta([this] {
        return julgar(epson::FecharRelatorioGerencial, m_biblioteca->chamar(epson::FecharRelatorioGerencial, 1),
            QStringLiteral("FECHANDO RELAT GERENCIAL - EPSON"), QStringLiteral("Erro fechando relatório gerencial. "));
    });
}

// ---- readings, cash and programming ----

bool DriverEpson::leituraX(PainelStatus* /*painel*/)
{
    // Opens no port, so the caller must have one open. The notice is a local object that lives
    // until the return, through both the printing and the judging of the result.
    const AvisoAguardeAberto aguarde(QStringLiteral("Aguarde... Imprimindo Leitura X"));
    return julgar(epson::LeituraX, m_biblioteca->chamar(epson::LeituraX), QStringLiteral("ERRO LeituraX - EPSON"),
        QStringLiteral("Função EPSON_RelatorioFiscal_LeituraX. "));
}

bool DriverEpson::reducaoZ(PainelStatus* /*painel*/)
{
    const AvisoAguardeAberto aguarde(QStringLiteral("Aguarde... Imprimindo Redução Z"));
    // Date and time go as empty strings. The counter buffer is there for the library to write in,
    // and its content is not used afterwards. The port must already be open, as it is when
    // abreCupom calls this.
    QByteArray data;
    QByteArray hora;
    QByteArray contador(5, ' ');
    return julgar(epson::ReducaoZ, m_biblioteca->chamar(epson::ReducaoZ, data.data(), hora.data(), 2, contador.data()),
        QStringLiteral("ERRO REDUÇÃO Z - EPSON"), QStringLiteral("Erro tentando emitir Redução Z. "));
}

bool DriverEpson::leituraMemoriaFiscal(
    PainelStatus* /*painel*/, const QString& inicial, const QString& final, bool /*completa*/)
{
    return comPorta([&] {
        // Both dates go as eight digits, day first, and the same texts form the file name: "MF",
        // first date, last date, ".txt".
        const QString primeira = Data_Seis_Digitos(inicial).toString(QStringLiteral("ddMMyyyy"));
        const QString segunda = Data_Seis_Digitos(final).toString(QStringLiteral("ddMMyyyy"));
        QByteArray de = textoDriverEpson(primeira);
        QByteArray ate = textoDriverEpson(segunda);
        // The size is given again as the last argument of the call; the two must stay equal, or
        // the library would be told of a room the buffer does not have.
        QByteArray buffer(10000, ' ');
        QByteArray arquivo = textoDriverEpson(QStringLiteral("MF") + primeira + segunda + QStringLiteral(".txt"));
        int tamanho = 0;
        return julgar(epson::LeituraMF,
            m_biblioteca->chamar(
                epson::LeituraMF, de.data(), ate.data(), 5, buffer.data(), arquivo.data(), &tamanho, 10000),
            QStringLiteral("ERRO RELATÓRIO DA MEMÓRIA FISCAL - EPSON"),
            QStringLiteral("Erro Relatório da Memória Fiscal. "));
    });
}

bool DriverEpson::sangria(PainelStatus* /*painel*/, const QString& valor)
{
    return comPorta([&] {
        const int casas = configuracao().casasPreco;
        // The typed text becomes a decimal value and then bare digits: 50.00 with casas 2 is sent
        // as "5000" and 2.
        QByteArray quantia = textoDriverEpson(FormataValor(casas, Valor_Texto_Para_Float(valor)));
        return julgar(epson::Sangria, m_biblioteca->chamar(epson::Sangria, quantia.data(), casas),
            QStringLiteral("SANGRIA - EPSON"), QStringLiteral("Erro tentando fazer SANGRIA no ECF. "));
    });
}

bool DriverEpson::suprimento(PainelStatus* /*painel*/, const QString& valor)
{
    return comPorta([&] {
        const int casas = configuracao().casasPreco;
        QByteArray quantia = textoDriverEpson(FormataValor(casas, Valor_Texto_Para_Float(valor)));
        return julgar(epson::FundoTroco, m_biblioteca->chamar(epson::FundoTroco, quantia.data(), casas),
            QStringLiteral("SUPRIMENTO - EPSON"), QStringLiteral("Erro tentando fazer SUPRIMENTO (Fundo de caixa). "));
    });
}

bool DriverEpson::valeTroco(PainelStatus* /*painel*/, const QString& valor)
{
    // Change given as a voucher is a switch of payment form: the amount leaves index "01" and goes
    // to "Contra-Vale", which is programmed on the spot if the table lacks it.
    return TrocaFormaPagamento(QStringLiteral("01"), QStringLiteral("Contra-Vale"), Valor_Texto_Para_Float(valor));
}

bool DriverEpson::acionaGaveta(PainelStatus* /*painel*/)
{
    return comPorta([this] {
        return julgar(epson::AbrirGaveta, m_biblioteca->chamar(epson::AbrirGaveta),
            QStringLiteral("ERRO - ABRIR GAVETA - EPSON"), QStringLiteral("Erro terminando abrir gaveta. "));
    });
}

bool DriverEpson::programaHorarioVerao(const QString& /*escolha*/)
{
    // The choice is not passed on, as the library's function is called without arguments.
    return comPorta([this] {
        return julgar(epson::ConfigHorarioVerao, m_biblioteca->chamar(epson::ConfigHorarioVerao),
            QStringLiteral("PROGRAMANDO HORÁRIO DE VERÃO - EPSON"),
            QStringLiteral("Erro programando horário de verão. "));
    });
}

bool DriverEpson::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    return comPorta([&] {
        // Runs inside comPorta, so the port is closed on return whatever the result.
        const int quantidade = QtdeFormasPagamento();
        if (quantidade == 0) {
            ExibeMsg(QStringLiteral("ÍNDICE DA ULTIMA FORMA DE PAGAMENTO É INVÁLIDO. |ÍNDICE (")
                    + QString::number(quantidade) + QLatin1Char(')'),
                QStringLiteral("ECF - PROGRAMAR FORMA DE PAGAMENTO"), MsgErro);
            return false;
        }
        ShowMessage(vinculadaTef ? QStringLiteral("vai programar forma pgto VINCULADO AO TEF")
                                 : QStringLiteral("vai programar forma pgto NAO VINCULADO AO TEF"));
        // The new form takes the place after the last one counted: with 3 forms the index sent is
        // "4". The name is cut to 15 characters, the width that IndiceFormaPagamento reads back.
        QByteArray indice = textoDriverEpson(QString::number(quantidade + 1));
        QByteArray nome = textoDriverEpson(descricao, 15);
        return julgar(epson::ConfigFormaPagamento,
            m_biblioteca->chamar(epson::ConfigFormaPagamento, vinculadaTef ? 1 : 0, indice.data(), nome.data()),
            QStringLiteral("ERRO - CONFIGURAR FORMA DE PGTO - EPSON"),
            QStringLiteral("Erro tentando configurar forma de pagamento. "));
    });
}

bool DriverEpson::programaAliquota(const Decimal& aliquota)
{
    return comPorta([&] {
        // The rate has two decimals here whatever the INI file says: 18.00 is sent as "1800" and
        // 5.00 as "500".
        QByteArray taxa = textoDriverEpson(FormataValor(2, aliquota));
        return julgar(epson::ConfigAliquota, m_biblioteca->chamar(epson::ConfigAliquota, taxa.data(), 0),
            QStringLiteral("ERRO - CONFIGURAR ALÍQUOTA - EPSON"),
            QStringLiteral("Erro tentando configurar alíquota. "));
    });
}

} // namespace pellurix
