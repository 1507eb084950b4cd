/*
 * Turns a period's purchases and sales into the ordered records of a SPED FISCAL file, in two
 * halves. The opening parses the period, loads the movement, checks the settings and writes from
 * 0000 to E100, adding up the ICMS and the retained ST on the way; the closing takes the
 * assessment and those ST rows and writes from E110 to 9999. m_arquivo carries the layout version
 * and the branch's state between them, so the closing needs either the opening run on the same
 * object or continuar() called first. Failures leave by PassoEncerrado, whose flag tells whether
 * the user has already seen a message.
 */
#include "sped/SequenciaEfd.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "sped/Analitico.h"
#include "sped/ConfigSped.h"
#include "sped/Documentos.h"
#include "sped/Itens.h"
#include "sped/LayoutEfd.h"
#include "sped/MovimentoSped.h"
#include "sped/Participantes.h"
#include "sped/PastaSped.h"
#include "sped/Produtos.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace pellurix::sped {

namespace {

constexpr int kFornecedorGenerico = 1; // "DIVERSOS": no real supplier to name in 0150

QString u(const QString& texto)
{
    return texto.toUpper();
}

// The layout's number with `casas` places and a decimal comma.
QString num(const Decimal& valor, int casas = 2)
{
    return valor.toString(casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The TXT setting `chave` without its outer blanks, or `padrao` when nothing is left after
// trimming.
QString configOu(const QString& chave, const QString& padrao)
{
    const QString valor = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

// The layout version the period is written in.
VersaoLeiaute versaoDoArquivo(const PeriodoSped& periodo)
{
    // The start date alone picks the layout, so a period that crosses into a newer one is still
    // written in the older.
    const std::optional<VersaoLeiaute> versao = versaoDoPeriodo(periodo.inicio);
    if (!versao)
        throw PassoEncerrado(QStringLiteral("Não há leiaute do SPED FISCAL para períodos anteriores a %1.")
                                 .arg(versoesLeiaute().first().inicio.toString(QStringLiteral("dd/MM/yyyy"))),
            false);
    return *versao;
}

// The dates come as dd/MM/yyyy text, and fromString() gives an invalid date for anything else. An
// end before the start is refused too, but equal dates pass, as a one-day test needs.
PeriodoSped periodoDe(const ParametrosSped& p)
{
    PeriodoSped periodo;
    periodo.inicio = QDate::fromString(p.dataInicial, QStringLiteral("dd/MM/yyyy"));
    periodo.fim = QDate::fromString(p.dataFinal, QStringLiteral("dd/MM/yyyy"));
    periodo.filial = p.filial;
    periodo.nfTesteCompra = p.nfTesteCompra.trimmed();
    periodo.nfTesteVenda = p.nfTesteVenda.trimmed();
    if (!periodo.inicio.isValid() || !periodo.fim.isValid() || periodo.fim < periodo.inicio)
        throw PassoEncerrado(QStringLiteral("Período inválido: %1 a %2.").arg(p.dataInicial, p.dataFinal), false);
    return periodo;
}

// Purchases of the generic supplier cannot name a participant: they stay out, listed for the user to fix.
QList<DocumentoC100> semFornecedorGenerico(QList<DocumentoC100> compras)
{
    // `compras` is a copy, so the caller's list stays whole. The predicate also logs: each
    // purchase taken out leaves one entry in the error list, with its number.
    compras.removeIf([](const DocumentoC100& c) {
        if (c.codigoCadastro != kFornecedorGenerico)
            return false;
        Anota_Erro_Pellu({ QString(),
            QStringLiteral("NF de compra Nr:%1 lançada no fornecedor genérico (código 1) ficou fora do SPED: "
                           "lance-a no fornecedor verdadeiro e gere novamente o SPED")
                .arg(c.numero) });
        return true;
    });
    return compras;
}

// Only the participants some document names stay (a client whose notes all stayed out, a supplier of the generic
// supplier's purchases); the rest keep their order.
QList<Participante> soOsDosDocumentos(const QList<Participante>& participantes, const QList<DocumentoC100>& documentos)
{
    QSet<QString> nomeados;
    for (const DocumentoC100& d : documentos)
        nomeados.insert(d.codigoParticipante);
    QList<Participante> restantes;
    for (const Participante& p : participantes)
        if (nomeados.contains(p.codigo))
            restantes << p;
    return restantes;
}

QStringList valoresC100(const DocumentoC100& d)
{
    // A document without values keeps only what identifies it. The participant goes empty and the
    // eight fields are padded with empty texts up to 28, the same count as the full list below, so
    // both forms line up with the layout.
    if (d.semValores()) {
        QStringList campos { u(d.tipoOperacao), u(d.emitente), QString(), u(d.modelo), u(d.situacao), u(d.serie),
            u(d.numero), u(d.chaveNFe) };
        while (campos.size() < 28)
            campos << QString();
        return campos;
    }
    // Position matters here: the NFC-e loop clears from index 21 (baseIcmsSt) to index 27
    // (cofinsSt). A field inserted or moved in this list shifts what that loop empties.
    QStringList campos { u(d.tipoOperacao), u(d.emitente), u(d.codigoParticipante), u(d.modelo), u(d.situacao),
        u(d.serie), u(d.numero), u(d.chaveNFe), data(d.emissao), data(d.entradaSaida), num(d.valorTotalNF),
        u(d.tipoPagamento), num(d.desconto), num(d.abatimentoNaoTributado), num(d.totalProdutos), u(d.fretePorConta),
        num(d.frete), num(d.seguro), num(d.despesasAcessorias), num(d.baseIcms), num(d.valorIcms), num(d.baseIcmsSt),
        num(d.icmsSt), num(d.valorIpi), num(d.pis), num(d.cofins), num(d.pisSt), num(d.cofinsSt) };
    // An NFC-e leaves its ST, IPI, PIS and COFINS fields (VL_BC_ICMS_ST to VL_COFINS_ST) empty.
    if (d.modelo == QLatin1String("65"))
        for (qsizetype i = 21; i < campos.size(); ++i)
            campos[i].clear();
    return campos;
}

// The period's ICMS by the analytic records' CFOP: entries credit, exits debit.
void acumulaIcms(TotaisIcms& totais, const LinhaC190& linha)
{
    // Only the first digit counts: 18 of ICMS under CFOP 1102 goes to the credits, under 5102 to
    // the debits. Whatever does not start with 1, 2 or 3 is a debit, an empty CFOP included.
    if (linha.cfop.startsWith(QLatin1Char('1')) || linha.cfop.startsWith(QLatin1Char('2'))
        || linha.cfop.startsWith(QLatin1Char('3')))
        totais.creditos += linha.vlIcms;
    else
        totais.debitos += linha.vlIcms;
}

// A rate in reais only means something for an item taxed by quantity.
QString aliquotaEmReais(const Decimal& quantidadeBase, const Decimal& aliquota)
{
    // With no base quantity the field is left empty, not written as 0,0000.
    return quantidadeBase.isZero() ? QString() : num(aliquota, 4);
}

// The values go by position, one for each C170 field of the newest layout. Decimal places vary by
// field: 5 for the quantity, 4 for the PIS and COFINS rates, 3 for their base quantities and 2 for
// the rest.
QStringList valoresC170(const ItemC170& i)
{
    return { u(i.numItem), u(i.codItem), u(i.descricao), num(i.qtd, 5), u(i.unidade), num(i.vlItem), num(i.vlDesc),
        u(i.indMov), u(i.cst), u(i.cfop), u(i.codNat), num(i.vlBcIcms), num(i.aliqIcms), num(i.vlIcms),
        num(i.vlBcIcmsSt), num(i.aliqSt), num(i.vlIcmsSt), u(i.indApur), u(i.cstIpi), u(i.codEnq), num(i.vlBcIpi),
        num(i.aliqIpi), num(i.vlIpi), u(i.cstPis), num(i.vlBcPis), num(i.aliqPis, 4), num(i.quantBcPis, 3),
        aliquotaEmReais(i.quantBcPis, i.aliqPisQuant), num(i.vlPis), u(i.cstCofins), num(i.vlBcCofins),
        num(i.aliqCofins, 4), num(i.quantBcCofins, 3), aliquotaEmReais(i.quantBcCofins, i.aliqCofinsQuant),
        num(i.vlCofins), u(i.codCta), num(i.vlAbatNt) };
}

QStringList valoresC190(const LinhaC190& l)
{
    return { u(l.cst), u(l.cfop), num(l.aliquotaIcms), num(l.vlOpr), num(l.vlBcIcms), num(l.vlIcms), num(l.vlBcIcmsSt),
        num(l.vlIcmsSt), num(l.vlRedBc), num(l.vlIpi), u(l.codObs) };
}

// ST the branch retained as substitute: its own exits within the state (CFOP 5).
bool retencaoPropria(const DocumentoC100& documento, const LinhaC190& linha)
{
    // All three conditions must hold: the branch issued the note ("0"), it is an exit ("1") and
    // the CFOP is of group 5. An interstate exit such as 6403 therefore adds nothing to the ST
    // retained.
    return documento.emitente == QLatin1String("0") && documento.tipoOperacao == QLatin1String("1")
        && linha.cfop.startsWith(QLatin1Char('5'));
}

// The due date of the period's obligations: the day of SPED-DIA_VENCIMENTO_E116 (the 5th when not set) of the
// month after the period's, or that month's last day when it is shorter. A setting that is no day ends the step.
QString vencimento(const ParametrosSped& p)
{
    const QString chave = QStringLiteral("SPED-DIA_VENCIMENTO_E116");
    const QString texto = configOu(chave, QStringLiteral("5"));
    bool numero = false;
    const int dia = texto.toInt(&numero);
    // Text that is no whole number leaves `numero` false. The lower limit also keeps the date
    // built below valid; the upper end is cut there to the month's length.
    if (!numero || dia < 1 || dia > 31) {
        ExibeMsg(QStringLiteral("O dia de vencimento do ICMS na configuração (%1) deve ser um dia do mês de 1 a 31, "
                                "não \"%2\".")
                     .arg(chave, texto),
            QStringLiteral("SPED FISCAL - VENCIMENTO"), MsgErro);
        throw PassoEncerrado(QStringLiteral("SPED FISCAL com o dia de vencimento inválido em %1.").arg(chave), true);
    }
    const QDate fim = QDate::fromString(p.dataFinal, QStringLiteral("dd/MM/yyyy"));
    // Starting from the first of the month avoids days the next month lacks. A period ending in
    // December moves to January of the next year; one ending on 31 January with day 31 set falls
    // due on the last day of February.
    const QDate mesSeguinte = QDate(fim.year(), fim.month(), 1).addMonths(1);
    return data(QDate(mesSeguinte.year(), mesSeguinte.month(), std::min(dia, mesSeguinte.daysInMonth())));
}

// An obligation to pay of the period (E116, E250): its code, value, due date and the state's revenue code.
QStringList obrigacao(const char* codigo, const Decimal& valor, const ParametrosSped& p, const QString& receita)
{
    // Cuts MM and yyyy out of the dd/MM/yyyy text: a start in March 2024 gives 032024. The
    // reference month follows the start date, while vencimento() counts from the end date.
    const QString mesReferencia = p.dataInicial.mid(3, 2) + p.dataInicial.mid(6, 4);
    return { QLatin1String(codigo), num(valor), vencimento(p), receita, QString(), QString(), QString(), QString(),
        mesReferencia };
}

// The revenue code the state gives an obligation, from its setting; without it the step ends naming the setting.
QString receitaConfigurada(const QString& chave, const QString& obrigacao)
{
    const QString receita = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    if (!receita.isEmpty())
        return receita;
    ExibeMsg(QStringLiteral("Informe na configuração (%1) o código de receita do %2 da sua UF: sem ele o SPED "
                            "FISCAL não tem a obrigação a recolher.")
                 .arg(chave, obrigacao),
        QStringLiteral("SPED FISCAL - CÓDIGO DE RECEITA"), MsgErro);
    // The flag is true because the message has just been shown.
    throw PassoEncerrado(QStringLiteral("SPED FISCAL sem o código de receita %1.").arg(chave), true);
}

} // namespace

QString SequenciaEfd::receitaIcms() const
{
    // The Goiás code the program was made with holds only for a branch of Goiás.
    const QString chave = QStringLiteral("SPED-COD_REC_E116");
    // Depends on the state abertura() stored. In Goiás the setting still wins and the fixed code
    // is only its default; in another state an empty setting ends the step.
    if (m_arquivo.uf == QLatin1String("GO"))
        return configOu(chave, QStringLiteral("GO000019"));
    return receitaConfigurada(chave, QStringLiteral("ICMS a recolher (E116)"));
}

// For block K this writes K001 with indicator 1 and then K990. A version without the block gets
// neither record, so callers need not test the version themselves.
void SequenciaEfd::blocoVazio(QChar bloco)
{
    if (!blocosDaVersao(m_arquivo.versao).contains(bloco))
        return;
    registro(QString(bloco) + QStringLiteral("001"), { QStringLiteral("1") });
    registro(QString(bloco) + QStringLiteral("990"));
}

// Status 3 is the stop request. It is polled, not signalled, so a long stretch of work without a
// call to this function cannot be interrupted. The flag is false because no message has been shown
// at this point.
void verificaPedidoParada()
{
    if (estadoInterface().iStatusTarefa == 3)
        throw PassoEncerrado(QStringLiteral("Geração do SPED FISCAL interrompida a pedido do usuário."), false);
}

// What decides is the answer of Retorno_OK_Funcao_EFD, not `codigo` itself; anything but EfdOk
// leaves by exception, so code after a call to confere() can count on success.
void SequenciaEfd::confere(const QString& funcao, int codigo)
{
    if (m_geracao.Retorno_OK_Funcao_EFD(funcao, codigo) != EfdOk)
        throw PassoEncerrado(QStringLiteral("O SPED FISCAL parou em %1.").arg(funcao), true);
}

void SequenciaEfd::registro(const QString& reg, const QStringList& valores)
{
    // Checked before every record, so a stop request takes effect between two records.
    verificaPedidoParada();
    const int codigo = m_escritor.registro(reg, valoresNaVersao(reg, m_arquivo.versao, valores));
    if (codigo != EfdOk) // the function's name is made only for the message
        confere(QStringLiteral("Registro%1()").arg(reg), codigo);
}

// The loads and the settings check come before record 0000, so an incomplete configuration is
// found before any record is written. `totais` and `icmsSt` are added to and not cleared: the
// caller has to pass them fresh, or the sums of an earlier run would be counted again.
QString SequenciaEfd::abertura(const ParametrosSped& p, TotaisIcms& totais, QList<IcmsStPorEstado>& icmsSt)
{
    const PeriodoSped periodo = periodoDe(p);
    // Drops the version and state of an earlier run. The version has to be set before the first
    // registro() or blocoVazio(), since both filter by it.
    m_arquivo = {};
    m_arquivo.versao = versaoDoArquivo(periodo).numero;
    verificaPedidoParada();
    confere(QStringLiteral("Inicia_SPED()"),
        m_escritor.Inicia_SPED(pastaSped(), pastaSped() + QStringLiteral("\\Tabelas")));

    // Asked again between the loads, so a request made during one of them ends the step before the
    // next begins.
    verificaPedidoParada();
    const MovimentoSped movimento = Carrega_Movimento_Sped(periodo);
    verificaPedidoParada();
    const QList<Participante> todosParticipantes = participantesDoPeriodo(periodo);
    verificaPedidoParada();
    // The filter runs before anything is derived from the purchases, which keeps the generic
    // supplier's notes out of the C100 records, the products, the units and the participants
    // alike.
    const QList<DocumentoC100> compras = semFornecedorGenerico(SpedFisc_CriaTab_RC100_NFs_Compr(movimento));
    verificaPedidoParada();
    const QList<DocumentoC100> vendas = SpedFisc_CriaTab_RC100_NFs_Vendas(movimento);
    const QList<DocumentoC100> documentos = SpedFisc_CriaTab_RC100_NFs_Unificado(compras, vendas);
    verificaPedidoParada();
    const QList<ProdutoR0200> produtos = SpedFisc_CriaTab_R0200_ProdServ_Compr(movimento, compras);
    const QList<UnidadeR0190> unidades = SpedFisc_CriaTab_R0190_UnidMedida(movimento, produtos);

    const QString caminhoConfig = ConfigSped::caminho();
    ConfigSped config;
    const bool existia = config.carregar(caminhoConfig);
    // With no file yet, a model is written so that the user has one to fill in.
    if (!existia)
        gravaModeloConfigSped(caminhoConfig);
    // For a file just created the missing keys are asked of a blank ConfigSped; for an existing
    // one, of what was loaded. The step goes on only when the list is empty.
    if (const QStringList faltam = existia ? config.chavesAPreencher() : ConfigSped().chavesAPreencher();
        !faltam.isEmpty()) {
        ExibeMsg(Mensagem_Config_Sped(caminhoConfig, !existia, faltam), QStringLiteral("CONFIGURAÇÃO SPED FISCAL"),
            MsgErro);
        throw PassoEncerrado(QStringLiteral("Arquivo de configuração do SPED FISCAL a preencher: %1").arg(caminhoConfig),
            true);
    }
    const auto contrib = [&config](const char* chave) { return config.contribuinte(QLatin1StringView(chave)); };
    const auto contab = [&config](const char* chave) { return config.contabilista(QLatin1StringView(chave)); };
    // Trimmed and in capitals because it is compared with "DF" here and with "GO" in
    // receitaIcms(), which the closing calls later.
    m_arquivo.uf = contrib("CONTRIB_ENDE_UF").trimmed().toUpper();
    // The tests run from left to right, so the ISS of the period is looked up only for a Federal
    // District branch in a version that has block B. Without this stop, blocoVazio() below would
    // declare the block without movement.
    if (blocosDaVersao(m_arquivo.versao).contains(QLatin1Char('B')) && m_arquivo.uf == QLatin1String("DF")
        && Tem_ISS_No_Periodo(periodo)) {
        ExibeMsg(
            QStringLiteral("A filial %1 é do Distrito Federal e emitiu NFS-e no período: o ISS dela vai no bloco B "
                           "do SPED FISCAL, que o sistema não preenche. O arquivo não foi gerado para não "
                           "declarar o bloco B sem movimento; peça ao contador a escrituração do ISS.")
                .arg(periodo.filial),
            QStringLiteral("SPED FISCAL - BLOCO B (ISS)"), MsgAviso);
        throw PassoEncerrado(QStringLiteral("SPED FISCAL não gerado: filial do DF com ISS no período."), true);
    }

    // The version number is padded to three digits, so 9 is written as 009.
    registro(QStringLiteral("0000"),
        { QStringLiteral("%1").arg(m_arquivo.versao, 3, 10, QLatin1Char('0')), p.finalidade.left(1), p.dataInicial,
            p.dataFinal, contrib("CONTRIB_RAZAO_SOCIAL"), contrib("CONTRIB_CNPJ"), contrib("CONTRIB_CPF"),
            contrib("CONTRIB_ENDE_UF"), contrib("CONTRIB_IE"), contrib("CONTRIB_ENDE_COD_MUN"),
            contrib("CONTRIB_INSC_MUNICIPAL"), contrib("CONTRIB_SUFRAMA"), contrib("CONTRIB_PERFIL"),
            contrib("CONTRIB_TIPO_ATIVID") });
    registro(QStringLiteral("0001"), { QStringLiteral("0") });
    registro(QStringLiteral("0005"),
        { contrib("CONTRIB_NOME_FANTASIA"), contrib("CONTRIB_ENDE_CEP"), contrib("CONTRIB_ENDE_LOGRADOURO"),
            contrib("CONTRIB_ENDE_NUMERO"), contrib("CONTRIB_ENDE_COMPL"), contrib("CONTRIB_ENDE_BAIRRO"),
            contrib("CONTRIB_FONE"), contrib("CONTRIB_FAX"), contrib("CONTRIB_EMAIL") });
    registro(QStringLiteral("0100"),
        { contab("CONTAB_NOME"), contab("CONTAB_CPF"), contab("CONTAB_CRC"), contab("CONTAB_CNPJ"),
            contab("CONTAB_ENDE_CEP"), contab("CONTAB_ENDE_LOGRADOURO"), contab("CONTAB_ENDE_NUMERO"),
            contab("CONTAB_ENDE_COMPL"), contab("CONTAB_ENDE_BAIRRO"), contab("CONTAB_FONE"), contab("CONTAB_FAX"),
            contab("CONTAB_EMAIL"), contab("CONTAB_ENDE_COD_MUN") });

    // `documentos` already lacks the generic supplier's purchases, so a participant named only by
    // those gets no 0150.
    for (const Participante& pa : soOsDosDocumentos(todosParticipantes, documentos))
        registro(QStringLiteral("0150"),
            { pa.codigo, pa.nome, pa.codigoPais, pa.cnpj, pa.cpf, pa.inscricaoEstadual, pa.codigoCidade, pa.suframa,
                pa.endereco, pa.numero, pa.complemento, pa.bairro });
    for (const UnidadeR0190& un : unidades)
        registro(QStringLiteral("0190"), { un.medida, un.nome });
    for (const ProdutoR0200& pr : produtos)
        registro(QStringLiteral("0200"),
            { u(pr.codigo), u(pr.nome), u(pr.codigoBarra), u(pr.codigoAnterior), u(pr.unidade), u(pr.tipoItem),
                u(pr.ncm), u(pr.exIpi), u(pr.codGen), u(pr.codLst), num(pr.aliquotaIcms), QString() });

    // Only the purchase items become C170, so only their nature and account are named in the file.
    if (!compras.isEmpty())
        registro(QStringLiteral("0400"), { QStringLiteral("001"), QStringLiteral("ENTRADAS") });
    // Both 0500 records below share this date. Each account is written only when its side has
    // documents: 001 for entries, 002 for exits.
    const QString dataAlteracaoConta = configOu(QStringLiteral("SPED-DT_ALT_0500"), QStringLiteral("01/01/2012"));
    if (!compras.isEmpty())
        registro(QStringLiteral("0500"),
            { dataAlteracaoConta, QStringLiteral("09"), QStringLiteral("A"), QStringLiteral("001"),
                QStringLiteral("001"), QStringLiteral("ENTRADAS") });
    if (!vendas.isEmpty())
        registro(QStringLiteral("0500"),
            { dataAlteracaoConta, QStringLiteral("09"), QStringLiteral("A"), QStringLiteral("001"),
                QStringLiteral("002"), QStringLiteral("SAIDAS") });
    registro(QStringLiteral("0990"));
    // The ISS of a Federal District branch would go in block B, which the program does not fill.
    blocoVazio(QLatin1Char('B'));

    // Indicator 0 announces a block with records, 1 an empty one.
    registro(QStringLiteral("C001"), { documentos.isEmpty() ? QStringLiteral("1") : QStringLiteral("0") });
    // Summed over all the documents, since the state gets a single E200 group for the period.
    Decimal stRetido;
    for (const DocumentoC100& doc : documentos) {
        registro(QStringLiteral("C100"), valoresC100(doc));
        // Without values there are no items, no analytic lines and nothing for the totals: the
        // C100 stands alone.
        if (doc.semValores())
            continue;
        // Chooses between the purchase and the sale functions. Purchases write their C170 items
        // first, and the C190 lines follow them as the layout orders.
        const bool compra = doc.documento.operacao == Operacao::Entrada;
        if (compra) {
            for (const ItemC170& item : SpedFisc_CriaTab_RC170_ItensDoc_Compr(doc, movimento))
                registro(QStringLiteral("C170"), valoresC170(item));
        } else {
            SpedFisc_CriaTab_RC170_ItensDoc_Vend(doc, movimento); // the branch's own notes give no C170
        }
        const QList<LinhaC190> analitico = compra ? SpedFisc_CriaTab_RC190_AnalitCompr(doc, movimento)
                                                  : SpedFisc_CriaTab_RC190_AnalitVend(doc, movimento);
        // The same pass writes each line and feeds both sums, so the totals offered for the
        // assessment match the C190 records in the file.
        for (const LinhaC190& linha : analitico) {
            registro(QStringLiteral("C190"), valoresC190(linha));
            acumulaIcms(totais, linha);
            if (retencaoPropria(doc, linha))
                stRetido += linha.vlIcmsSt;
        }
    }
    // Only the branch's own state, and only when it retained ST: no other state's E200 (that needs its 0015).
    if (!stRetido.isZero())
        icmsSt.append({ m_arquivo.uf, stRetido,
            receitaConfigurada(QStringLiteral("SPED-COD_REC_E250"),
                QStringLiteral("ICMS retido por substituição tributária (E250)")) });
    registro(QStringLiteral("C990"));
    // Block D goes out empty, while E001 announces movement because E100 follows it.
    registro(QStringLiteral("D001"), { QStringLiteral("1") });
    registro(QStringLiteral("D990"));
    registro(QStringLiteral("E001"), { QStringLiteral("0") });
    // The opening stops here: E110, the next record, needs the assessment that only fechamento()
    // receives.
    registro(QStringLiteral("E100"), { p.dataInicial, p.dataFinal });
    return contab("CONTAB_EMAIL");
}

// Continues right after E100. The order of the calls is the order of the file, so a record added
// here has to go in its block's place.
void SequenciaEfd::fechamento(
    const ParametrosSped& p, const ApuracaoIcms& apuracao, const QList<IcmsStPorEstado>& icmsSt)
{
    QStringList e110;
    // The index is the layout's field number, field 1 being the record's own name, so 2 to 15 give
    // the 14 values of E110.
    for (int campo = 2; campo <= 15; ++campo)
        e110 << num(apuracao[campo]);
    registro(QStringLiteral("E110"), e110);

    // Field 13 is the ICMS to collect. When it is zero or negative there is no E116, and
    // receitaIcms() is not called, so a missing revenue code does not stop such a period.
    if (apuracao[13] > Decimal())
        registro(QStringLiteral("E116"), obrigacao("000", apuracao[13], p, receitaIcms()));

    // The ST retained is all to pay: no credits, returns or deductions of ST are kept by the program.
    const QString zero = QStringLiteral("0");
    // abertura() appends one row at most, with its revenue code already resolved; an empty list
    // writes no E200. With 250 retained, E210 carries 250,00 as its seventh, tenth and twelfth
    // values (retention, balance and amount to collect, nothing being deducted), and E250 asks for
    // the same 250,00.
    for (const IcmsStPorEstado& st : icmsSt) {
        registro(QStringLiteral("E200"), { st.uf, p.dataInicial, p.dataFinal });
        registro(QStringLiteral("E210"),
            { QStringLiteral("1"), zero, zero, zero, zero, zero, num(st.retencao), zero, zero, num(st.retencao), zero,
                num(st.retencao), zero, zero });
        registro(QStringLiteral("E250"), obrigacao("002", st.retencao, p, st.receita));
    }
    registro(QStringLiteral("E990"));
    registro(QStringLiteral("G001"), { QStringLiteral("1") });
    registro(QStringLiteral("G990"));
    registro(QStringLiteral("H001"), { QStringLiteral("1") });
    registro(QStringLiteral("H990"));
    blocoVazio(QLatin1Char('K'));
    // Block 1 holds at least its 1010 where the layout has it: none of the activities it asks about.
    const bool com1010 = m_arquivo.versao >= kVersaoRegistro1010;
    // The indicator must agree with the next step: 0 only when a 1010 follows, 1 for the older
    // layouts, whose block 1 is empty.
    registro(QStringLiteral("1001"), { com1010 ? QStringLiteral("0") : QStringLiteral("1") });
    // Thirteen answers cover the newest layout; registro() cuts them to the version's own fields.
    if (com1010)
        registro(QStringLiteral("1010"), QStringList(13, QStringLiteral("N")));
    registro(QStringLiteral("1990"));
    // Block 9 closes the file and has to come last. No counts are passed from here for 9900, 9990
    // and 9999.
    registro(QStringLiteral("9001"), { QStringLiteral("0") });
    registro(QStringLiteral("9900"));
    registro(QStringLiteral("9990"));
    registro(QStringLiteral("9999"));
}

} // namespace pellurix::sped
