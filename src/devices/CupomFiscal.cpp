// The fiscal coupon's operations: port, coupon, items, the closing sequence, cancelling and the state
// queries of the coupon road.
#include "devices/AliquotasDaruma.h"
#include "devices/DespachoEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/apresentacao/ImpressoraApresentacao.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
using ecf::despachar;
using ecf::responde;

// Width of one printed line. The closing message is a run of pieces with no line breaks between
// them, so each piece has to fill this width for the next to start on its own line.
constexpr int kColunas = 48;

// Gate for the demonstration's payment, closing and state answers: with another model they return
// false, and despachar shows no failure box on that path.
bool modeloConhecido(const QString& modelo)
{
    return modelo == QLatin1String("MI") || modelo == QLatin1String("CI");
}

// Trimmed and upper-cased because modeloConhecido compares exact capitals; " mi" still counts as
// "MI".
QString modelo()
{
    return Retorna_ModeloApresentacao().trimmed().toUpper();
}

// "#0.00" with the decimal comma.
QString doisDecimais(const Decimal& valor)
{
    return valor.toString(2, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Fills a piece of the closing message with blanks up to the line width.
QString coluna(const QString& texto)
{
    return Completa_Direita(QStringLiteral(" "), texto, kColunas);
}
} // namespace

// The approximate taxes at a fixed 38,84 percent of the sale's net total; without a total (a remote
// sale) the line carries no amount.
QString Linha_Tributos_Aproximados(const std::optional<Decimal>& total)
{
    // Held as 3884 hundredths, so the rate is exactly 38.84.
    const Decimal taxa = Decimal::fromUnidades(3884, 2);
    if (!total)
        return QStringLiteral("Vr aprox dos Tributos (") + doisDecimais(taxa) + QStringLiteral("%) Fonte:IBPT");
    // The total is rounded to cents before the rate is applied. The product then has four decimals
    // and the division by 100 gives six, so nothing is lost until doisDecimais rounds: 59.90 *
    // 38.84 = 2326.516, then 23.26516, printed as 23,27.
    const Decimal base = total->arredondado(2, Arredondamento::MeioParaCima);
    return QStringLiteral("Vr aprox dos Tributos R$")
        + doisDecimais((base * taxa).dividido(100, 6, Arredondamento::MeioParaCima)) + QLatin1Char('(')
        + doisDecimais(taxa) + QStringLiteral("%) Fonte:IBPT");
}

// Joins the parts already in `f` into eight pieces, so the tax line and both footers must be
// filled in before the call. The footers are appended as they are because Monta_Fechamento_Cupom
// has already centred them.
QString Mensagem_Fechamento_Cupom(const FechamentoCupom& f)
{
    // Only district and city decide: when both are blank, a state or postal code on record is not
    // printed either.
    const bool comLocal = !(f.bairro + f.cidade).trimmed().isEmpty();
    const QString linhaA = comLocal
        ? f.bairro + QStringLiteral(", ") + f.cidade + QLatin1Char(' ') + f.estado + QStringLiteral(" CEP:") + f.cep
        : f.linhaTributos;
    // Without a place the tax line has moved up one piece, and a row of dashes takes the sixth so
    // that the message keeps its eight pieces.
    const QString linhaB = comLocal ? f.linhaTributos : QString(kColunas, QLatin1Char('-'));
    return coluna(QStringLiteral("Cliente.: ") + f.cliente)
        + coluna(QStringLiteral("CPF/CNPJ: ") + f.cpfCnpj + QStringLiteral(" IE/RG:") + f.inscricao)
        + coluna(QStringLiteral("Vendedor: ") + f.vendedor) + coluna(f.endereco) + coluna(linhaA) + coluna(linhaB)
        + f.rodape1 + f.rodape2;
}

// Reads the customer from VEN_ORCA and the seller and net total from VEN_BASIC, both by the sale
// key, then composes the texts. A missing row leaves its fields at their defaults and the closing
// is still returned.
FechamentoCupom Monta_Fechamento_Cupom(
    const QString& chaveVenda, const QString& /*cliente*/, const QString& /*cpfCnpj*/)
{
    // The sales documents of this installation are local: the customer comes from the sale's own rows.
    FechamentoCupom f;
    f.chaveVenda = chaveVenda;
    QSqlQuery orca = Executa_Select(QStringLiteral("select CLIENTE, CGC_CPF, INSC_EST_RG, ENDERECO, NUMERO_ENDE, "
                                                   "COMPLE_ENDE, BAIRRO, CIDADE, ESTADO, CEP from VEN_ORCA where "
                                                   "CHAVE_TABELA = ?"),
        { chaveVenda.toInt() });
    if (orca.next()) {
        const auto t = [&](int c) { return textoDoCampo(orca, c); };
        f.cliente = t(0);
        f.cpfCnpj = t(1);
        f.inscricao = t(2);
        // Street, number and complement keep both separators even when a part is blank.
        f.endereco = t(3) + QStringLiteral(", ") + t(4) + QStringLiteral(", ") + t(5);
        f.bairro = t(6);
        f.cidade = t(7);
        f.estado = t(8);
        f.cep = t(9);
    } else {
        // Same shape as a row whose three address parts are blank, so the address piece looks
        // alike in both cases.
        f.endereco = QStringLiteral(", , ");
    }
    QSqlQuery basic = Executa_Select(
        QStringLiteral("select CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"),
        { chaveVenda.toInt() });
    // Handed on as a present value even when VEN_BASIC has no row, so the tax line built here
    // carries an amount in either case.
    Decimal total;
    if (basic.next()) {
        f.vendedor = Nome_Funcionario(textoDoCampo(basic, 0).toInt());
        total = decimalDoCampo(basic, 1);
    }
    f.linhaTributos = Linha_Tributos_Aproximados(total);
    f.rodape1 = Centraliza_Espacos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_1")), kColunas);
    f.rodape2 = Centraliza_Espacos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_2")), kColunas);
    // Must come last: it reads the seller, tax line and footers set above.
    f.mensagem = Mensagem_Fechamento_Cupom(f);
    return f;
}

bool ECF_AbrePorta()
{
    // A port set to NENHUMA refuses here even when a printer type is configured, before any driver
    // is asked. The demonstration is exempt and simply answers true.
    if (!Modo_Apresentacao_ECF() && Retorna_PortaImpressoraFiscal() == QLatin1String("NENHUMA")) {
        ecf::avisarNaoConfigurada();
        return false;
    }
    return despachar(
        QStringLiteral("Abrindo porta emissor de cupom fiscal"), responde(true), [](DriverImpressoraFiscal& d) {
            // The URANO printer needs a moment after its port is taken.
            if (Retorna_TipoImpressoraFiscal() == EcfUrano)
                ShowMessage(QStringLiteral("URANO! Após 3 Segundos, clique em OK"));
            return d.abrirPorta();
        });
}

bool ECF_FechaPorta()
{
    return despachar(
        QStringLiteral("Fechando porta emissor de cupom fiscal"), [] { return Fecha_Porta_Apresentacao(modelo()); },
        [](DriverImpressoraFiscal& d) { return d.fecharPorta(); });
}

bool ECF_AbreCupom(const QString& chaveVenda, PainelStatus* painel, const QString& cpfCnpj)
{
    // Type 0 in presentation mode, so the demonstration skips both the tax-code check and the
    // document adjustments below.
    const int tipo = ecf::tipoDeTrabalho();
    // Every tax code of the sale must exist in a Daruma printer; the check tells which item lacks it.
    if (tipo == EcfDaruma && !ExisteTodosTributos_NoECF_Daruma(chaveVenda.toInt()))
        return false;
    // Daruma and Epson take the digits only, Elgin nothing.
    QString documento = cpfCnpj;
    // Types not named here receive the document exactly as the caller passed it.
    if (tipo == EcfDaruma || tipo == EcfEpson)
        documento = Somente_Digitos(cpfCnpj);
    else if (tipo == EcfElgin)
        documento.clear();
    return despachar(
        QStringLiteral("Imprimindo cabeçalho do cupom fiscal"), [] { return Abre_Cupom_Apresentacao(modelo(), true); },
        [&](DriverImpressoraFiscal& d) { return d.abreCupom(painel, documento); });
}

bool ECF_VendeItem(PainelStatus* painel, const QString& aliquota, const QString& /*sequencia*/,
    const QString& descricao, const QString& codigo, const Decimal& quantidade, const Decimal& valorUnitario)
{
    // Built inside the driver's operation, so the barcode lookup runs only when a driver will
    // register the item. The quantity is rounded to three decimals; the unit price goes through
    // unrounded.
    const auto item = [&] {
        return ItemCupom { aliquota, Codigo_Barra_Unico_Produto(codigo), descricao, Arredonda_Casas(3, quantidade),
            valorUnitario };
    };
    return despachar(QStringLiteral("Imprimindo ítem: ") + descricao, responde(true),
        [&](DriverImpressoraFiscal& d) { return d.vendeItem(painel, item()); });
}

bool ECF_IniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor)
{
    // Leaves before despachar, so the demonstration shows no wait window for this step.
    if (Modo_Apresentacao_ECF())
        return true;
    return despachar(
        QStringLiteral("Imprimindo início fechamento do cupom fiscal"), responde(true), [&](DriverImpressoraFiscal& d) {
            return d.iniciaFechamentoCupom(painel, desconto, Arredonda_Casas(2, valor));
        });
}

bool ECF_EfetuaFormaPagamento(const QString& chaveVenda, int ordem, PainelStatus* painel, const QString& indiceEcf,
    const QString& nomeFormaEcf, const QString& textoExtra, const Decimal& valor)
{
    // Starts from the amount rounded to cents; the change, if any, is added afterwards.
    Decimal pago = Arredonda_Casas(2, valor);
    const int tipo = ecf::tipoDeTrabalho();
    if (tipo == EcfBematech || tipo == 9 || tipo == EcfDaruma || tipo == EcfBematechContadores) {
        const Condicao daVenda(QStringLiteral("and CHAVE_TABELA = ?"), { chaveVenda.toInt() });
        // The sale's change goes only on the payment with the highest ORDEM, so that it is counted
        // once. With TROCO 10,00, a last payment of 40,00 is sent as 50,00, while earlier ones
        // keep their own amounts.
        if (ordem == MostraCampo_Max(QStringLiteral("VEN_PLANO"), QStringLiteral("ORDEM"), daVenda).toInt()) {
            QSqlQuery troco = Executa_Select(
                QStringLiteral("select TROCO from VEN_BASIC where CHAVE_TABELA = ?"), { chaveVenda.toInt() });
            if (troco.next())
                pago += decimalDoCampo(troco, 0);
        }
    }
    return despachar(
        QStringLiteral("Imprimindo forma de pagamento: ") + nomeFormaEcf,
        [&] {
            // The model is tested first, so nothing is printed for an unknown one.
            return modeloConhecido(modelo())
                && Imprime_FormaPagamento_Apresentacao(painel, nomeFormaEcf, textoExtra, pago);
        },
        [&](DriverImpressoraFiscal& d) {
            return d.efetuaFormaPagamento(painel, indiceEcf, nomeFormaEcf, textoExtra, pago);
        });
}

bool ECF_TerminaFechamentoCupom(
    PainelStatus* painel, const QString& chaveVenda, const QString& cliente, const QString& cpfCnpj)
{
    return despachar(
        QStringLiteral("Imprimindo finalizaçao do cupom fiscal"),
        [&] { return modeloConhecido(modelo()) && Imprime_Rodape_Apresentacao(painel); },
        [&](DriverImpressoraFiscal& d) {
            // The closing block is read from the database only here, once a driver is known to
            // exist; the demonstration prints its footer without it.
            return d.terminaFechamentoCupom(painel, Monta_Fechamento_Cupom(chaveVenda, cliente, cpfCnpj));
        });
}

bool ECF_CancelaUltimoCupom(PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo cancelamento do último cupom fiscal"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.cancelaCupom(painel); });
}

// Does not go through despachar, so asking opens no wait window, and an unconfigured printer gives
// false instead of a message box.
bool ECF_CupomAberto()
{
    const int tipo = ecf::tipoDeTrabalho();
    // The demonstration reports a coupon as open at all times; with no printer configured outside
    // it, none is.
    if (tipo == EcfNenhuma)
        return Modo_Apresentacao_ECF();
    if (!ecf::tipoComDriver(tipo))
        return false;
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    return driver && driver->cupomAberto();
}

bool ECF_AvaliaRetorno()
{
    // A false reply from the driver also reaches avisarFalha through despachar.
    return despachar(QStringLiteral("Avaliando retorno do emissor de cupom fiscal"), responde(true),
        [](DriverImpressoraFiscal& d) { return d.avaliaRetorno(); });
}

bool ECF_AnalisaEstado(const QString& comando, int codigo)
{
    // In the demonstration the command and its code are ignored and the model alone decides the
    // answer.
    return despachar(
        QStringLiteral("Analisando estado da impressora fiscal"), [] { return modeloConhecido(modelo()); },
        [&](DriverImpressoraFiscal& d) { return d.analisaEstado(comando, codigo); });
}

} // namespace pellurix
