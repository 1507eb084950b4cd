#include "sped/SequenciaEfd.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/fiscal/ChavesNFePorNumero.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "sped/Analitico.h"
#include "sped/ConfigSped.h"
#include "sped/Documentos.h"
#include "sped/Itens.h"
#include "sped/MovimentoSped.h"
#include "sped/Participantes.h"
#include "sped/PastaSped.h"
#include "sped/Produtos.h"

#include <QDate>
#include <QSet>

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

QString configOu(const QString& chave, const QString& padrao)
{
    const QString valor = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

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

// The clients whose sales all stayed out leave the table; the rest stays in its order.
QList<Participante> semClientesSemDocumento(
    const QList<Participante>& participantes, const QList<DocumentoC100>& vendas)
{
    QSet<int> clientes;
    for (const DocumentoC100& v : vendas)
        clientes.insert(v.codigoCadastro);
    QList<Participante> restantes;
    for (const Participante& p : participantes)
        if (p.tipo != TipoParticipante::Cliente || clientes.contains(p.codigoCadastro))
            restantes << p;
    return restantes;
}

QStringList valoresC100(const DocumentoC100& d)
{
    if (d.cancelado()) {
        QStringList campos { u(d.tipoOperacao), u(d.emitente), QString(), u(d.modelo), u(d.situacao), u(d.serie),
            u(d.numero), u(d.chaveNFe) };
        while (campos.size() < 28)
            campos << QString();
        return campos;
    }
    return { u(d.tipoOperacao), u(d.emitente), u(d.codigoParticipante), u(d.modelo), u(d.situacao), u(d.serie),
        u(d.numero), u(d.chaveNFe), data(d.emissao), data(d.entradaSaida), num(d.valorTotalNF), u(d.tipoPagamento),
        num(d.desconto), num(d.abatimentoNaoTributado), num(d.totalProdutos), u(d.fretePorConta), num(d.frete),
        num(d.seguro), num(d.despesasAcessorias), num(d.baseIcms), num(d.valorIcms), num(d.baseIcmsSt), num(d.icmsSt),
        num(d.valorIpi), num(d.pis), num(d.cofins), num(d.pisSt), num(d.cofinsSt) };
}

// A rate in reais only means something for an item taxed by quantity.
QString aliquotaEmReais(const Decimal& quantidadeBase, const Decimal& aliquota)
{
    return quantidadeBase.isZero() ? QString() : num(aliquota, 4);
}

QStringList valoresC170(const ItemC170& i)
{
    return { u(i.numItem), u(i.codItem), u(i.descricao), num(i.qtd, 5), u(i.unidade), num(i.vlItem), num(i.vlDesc),
        u(i.indMov), u(i.cst), u(i.cfop), u(i.codNat), num(i.vlBcIcms), num(i.aliqIcms), num(i.vlIcms),
        num(i.vlBcIcmsSt), num(i.aliqSt), num(i.vlIcmsSt), u(i.indApur), u(i.cstIpi), u(i.codEnq), num(i.vlBcIpi),
        num(i.aliqIpi), num(i.vlIpi), u(i.cstPis), num(i.vlBcPis), num(i.aliqPis, 4), num(i.quantBcPis, 3),
        aliquotaEmReais(i.quantBcPis, i.aliqPisQuant), num(i.vlPis), u(i.cstCofins), num(i.vlBcCofins),
        num(i.aliqCofins, 4), num(i.quantBcCofins, 3), aliquotaEmReais(i.quantBcCofins, i.aliqCofinsQuant),
        num(i.vlCofins), u(i.codCta) };
}

QStringList valoresC190(const LinhaC190& l)
{
    return { u(l.cst), u(l.cfop), num(l.aliquotaIcms), num(l.vlOpr), num(l.vlBcIcms), num(l.vlIcms), num(l.vlBcIcmsSt),
        num(l.vlIcmsSt), num(l.vlRedBc), num(l.vlIpi), u(l.codObs) };
}

IcmsStPorEstado& linhaDoEstado(QList<IcmsStPorEstado>& icmsSt, const QString& uf)
{
    for (IcmsStPorEstado& linha : icmsSt)
        if (linha.uf == uf)
            return linha;
    icmsSt.append(IcmsStPorEstado { uf, {}, {} });
    return icmsSt.last();
}

} // namespace

void verificaPedidoParada()
{
    if (estadoInterface().iStatusTarefa == 3)
        throw PassoEncerrado(QStringLiteral("Geração do SPED FISCAL interrompida a pedido do usuário."), false);
}

void SequenciaEfd::confere(const QString& funcao, int codigo)
{
    if (m_geracao.Retorno_OK_Funcao_EFD(funcao, codigo) != EfdOk)
        throw PassoEncerrado(QStringLiteral("O SPED FISCAL parou em %1.").arg(funcao), true);
}

void SequenciaEfd::registro(const QString& reg, const QStringList& valores)
{
    verificaPedidoParada();
    const int codigo = m_escritor.registro(reg, valores);
    if (codigo != EfdOk) // the function's name is made only for the message
        confere(QStringLiteral("Registro%1()").arg(reg), codigo);
}

QString SequenciaEfd::abertura(const ParametrosSped& p, TotaisIcms& totais, QList<IcmsStPorEstado>& icmsSt)
{
    const PeriodoSped periodo = periodoDe(p);
    verificaPedidoParada();
    confere(QStringLiteral("Inicia_SPED()"),
        m_escritor.Inicia_SPED(pastaSped(), pastaSped() + QStringLiteral("\\Tabelas")));

    verificaPedidoParada();
    const MovimentoSped movimento = Carrega_Movimento_Sped(periodo);
    verificaPedidoParada();
    const QList<Participante> todosParticipantes = participantesDoPeriodo(periodo);
    verificaPedidoParada();
    const QList<DocumentoC100> compras = semFornecedorGenerico(SpedFisc_CriaTab_RC100_NFs_Compr(movimento));
    verificaPedidoParada();
    ChavesNFePorNumero chaves = ChavesNFePorNumero::daFilial(periodo.filial);
    const QList<DocumentoC100> vendas = SpedFisc_CriaTab_RC100_NFs_Vendas(movimento, chaves);
    const QList<DocumentoC100> documentos = SpedFisc_CriaTab_RC100_NFs_Unificado(compras, vendas);
    verificaPedidoParada();
    const QList<ProdutoR0200> produtos = SpedFisc_CriaTab_R0200_ProdServ_Compr(movimento, compras);
    const QList<UnidadeR0190> unidades = SpedFisc_CriaTab_R0190_UnidMedida(movimento, produtos);

    const QString caminhoConfig = ConfigSped::caminho();
    ConfigSped config;
    const bool existia = config.carregar(caminhoConfig);
    if (!existia)
        gravaModeloConfigSped(caminhoConfig);
    if (const QStringList faltam = existia ? config.chavesAPreencher() : ConfigSped().chavesAPreencher();
        !faltam.isEmpty()) {
        ExibeMsg(Mensagem_Config_Sped(caminhoConfig, !existia, faltam), QStringLiteral("CONFIGURAÇÃO SPED FISCAL"),
            MsgErro);
        throw PassoEncerrado(QStringLiteral("Arquivo de configuração do SPED FISCAL a preencher: %1").arg(caminhoConfig),
            true);
    }
    const auto contrib = [&config](const char* chave) { return config.contribuinte(QLatin1StringView(chave)); };
    const auto contab = [&config](const char* chave) { return config.contabilista(QLatin1StringView(chave)); };

    registro(QStringLiteral("0000"),
        { p.versaoLayout.left(3), p.finalidade.left(1), p.dataInicial, p.dataFinal, contrib("CONTRIB_RAZAO_SOCIAL"),
            contrib("CONTRIB_CNPJ"), contrib("CONTRIB_CPF"), contrib("CONTRIB_ENDE_UF"), contrib("CONTRIB_IE"),
            contrib("CONTRIB_ENDE_COD_MUN"), contrib("CONTRIB_INSC_MUNICIPAL"), contrib("CONTRIB_SUFRAMA"),
            contrib("CONTRIB_PERFIL"), contrib("CONTRIB_TIPO_ATIVID") });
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

    for (const Participante& pa : semClientesSemDocumento(todosParticipantes, vendas))
        registro(QStringLiteral("0150"),
            { pa.codigo, pa.nome, pa.codigoPais, pa.cnpj, pa.cpf, pa.inscricaoEstadual, pa.codigoCidade, pa.suframa,
                pa.endereco, pa.numero, pa.complemento, pa.bairro });
    for (const UnidadeR0190& un : unidades)
        registro(QStringLiteral("0190"), { un.medida, un.nome });
    for (const ProdutoR0200& pr : produtos)
        registro(QStringLiteral("0200"),
            { u(pr.codigo), u(pr.nome), u(pr.codigoBarra), u(pr.codigoAnterior), u(pr.unidade), u(pr.tipoItem),
                u(pr.ncm), u(pr.exIpi), u(pr.codGen), u(pr.codLst), num(pr.aliquotaIcms) });

    // Only the purchase items become C170, so only their nature and account are named in the file.
    if (!compras.isEmpty())
        registro(QStringLiteral("0400"), { QStringLiteral("001"), QStringLiteral("ENTRADAS") });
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

    registro(QStringLiteral("C001"), { documentos.isEmpty() ? QStringLiteral("1") : QStringLiteral("0") });
    for (const DocumentoC100& doc : documentos) {
        registro(QStringLiteral("C100"), valoresC100(doc));
        if (doc.cancelado())
            continue;
        const bool compra = doc.documento.operacao == Operacao::Entrada;
        if (compra) {
            const CompraLida* lida = movimento.compra(doc.documento.chave);
            const QString uf = lida ? lida->estadoFornecedor : QString();
            for (const ItemC170& item : SpedFisc_CriaTab_RC170_ItensDoc_Compr(doc, movimento, totais)) {
                registro(QStringLiteral("C170"), valoresC170(item));
                IcmsStPorEstado& st = linhaDoEstado(icmsSt, uf);
                if (item.cfop.startsWith(QLatin1Char('1')) || item.cfop.startsWith(QLatin1Char('2'))) {
                    st.outrosCreditos += item.vlIcmsSt;
                    st.saldoCredorTransportar += item.vlIcmsSt;
                }
            }
        } else {
            SpedFisc_CriaTab_RC170_ItensDoc_Vend(doc, movimento, totais); // the debits; sales give no C170
        }
        const QList<LinhaC190> analitico = compra ? SpedFisc_CriaTab_RC190_AnalitCompr(doc, movimento)
                                                  : SpedFisc_CriaTab_RC190_AnalitVend(doc, movimento);
        for (const LinhaC190& linha : analitico)
            registro(QStringLiteral("C190"), valoresC190(linha));
    }
    registro(QStringLiteral("C990"));
    registro(QStringLiteral("D001"), { QStringLiteral("1") });
    registro(QStringLiteral("D990"));
    registro(QStringLiteral("E001"), { QStringLiteral("0") });
    registro(QStringLiteral("E100"), { p.dataInicial, p.dataFinal });
    return contab("CONTAB_EMAIL");
}

void SequenciaEfd::fechamento(
    const ParametrosSped& p, const ApuracaoIcms& apuracao, const QList<IcmsStPorEstado>& icmsSt)
{
    QStringList e110;
    for (int campo = 2; campo <= 15; ++campo)
        e110 << num(apuracao[campo]);
    registro(QStringLiteral("E110"), e110);

    if (apuracao[13] > Decimal()) {
        const QString mes = p.dataInicial.mid(3, 2).rightJustified(2, QLatin1Char('0'));
        const QString ano = p.dataInicial.mid(6, 4).rightJustified(4, QLatin1Char('0'));
        const QString dia = configOu(QStringLiteral("SPED-DIA_VENCIMENTO_E116"), QStringLiteral("05"))
                                .rightJustified(2, QLatin1Char('0'));
        registro(QStringLiteral("E116"),
            { QStringLiteral("000"), num(apuracao[13]), dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano,
                configOu(QStringLiteral("SPED-COD_REC_E116"), QStringLiteral("GO000019")), QString(), QString(),
                QString(), QString(), mes + ano });
    }

    const QString zero = QStringLiteral("0");
    for (const IcmsStPorEstado& st : icmsSt) {
        registro(QStringLiteral("E200"), { st.uf, p.dataInicial, p.dataFinal });
        registro(QStringLiteral("E210"),
            { QStringLiteral("1"), zero, zero, zero, num(st.outrosCreditos), zero, zero, zero, zero, zero, zero, zero,
                num(st.saldoCredorTransportar), zero });
    }
    registro(QStringLiteral("E990"));
    registro(QStringLiteral("G001"), { QStringLiteral("1") });
    registro(QStringLiteral("G990"));
    registro(QStringLiteral("H001"), { QStringLiteral("1") });
    registro(QStringLiteral("H990"));
    registro(QStringLiteral("1001"), { QStringLiteral("1") });
    registro(QStringLiteral("1990"));
    registro(QStringLiteral("9001"), { QStringLiteral("0") });
    registro(QStringLiteral("9900"));
    registro(QStringLiteral("9990"));
    registro(QStringLiteral("9999"));
}

} // namespace pellurix::sped
