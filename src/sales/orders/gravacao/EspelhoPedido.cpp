/*
 * Writes the text mirror of a saved document as LABEL=value lines. GravaEspelho makes the day's
 * folder, picks the file name, opens the file and hands linhas a callback that writes each
 * finished line. linhas takes the values from the save's context, the order inside it and the
 * session, and goes through header, client, items, item complements, payment lines and extra
 * fields in that order. The context must already carry the key, number, time, item costs and
 * complements, so inserir calls this only after the document is committed.
 */
#include "sales/orders/gravacao/EspelhoPedido.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/numeros/FormatoNumero.h"

#include <QFile>
#include <functional>

namespace pellurix {

namespace {
// Highest letter position tried; nomeDaLetra answers an empty name beyond it, so the search for a
// free name has an end.
constexpr int kLetras = 26;

// Money text: the mask fixes two decimals, so use it for amounts and not for rates or quantities
// that may need more.
QString valor(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

// An invalid date becomes an empty date mask, ten characters like a real one, so a missing date
// keeps its line and width.
QString dataEspelhoPedido(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
}

// Quantities, rates and costs keep their own decimals, with a comma as separator: 2.5 is written
// as 2,5.
QString numero(const Decimal& v)
{
    return v.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The lines of the file, in the order support reads them, each handed to gravar in the shop's code page and ended
// by CR LF. A line at a time, through one buffer: the whole text held at once is a large block whose release makes
// the allocator hand memory back to the system at every save.
void linhas(const ContextoGravacao& c, bool inclusao, const std::function<void(const QByteArray&)>& gravar)
{
    const PedidoParaGravar& p = c.pedido;
    const ClienteParaGravar& k = p.cliente;
    const Sessao& s = sessao();
    QByteArray linha;
    const auto add = [&](QStringView prefixo, QStringView rotulo, const QString& texto) {
        // The buffer is reused for the next line, so gravar has to finish with the bytes before it
        // returns and must not keep the reference.
        linha.resize(0);
        acrescentarWin1252(linha, prefixo);
        acrescentarWin1252(linha, rotulo);
        linha += '=';
        acrescentarWin1252(linha, texto);
        linha += "\r\n";
        gravar(linha);
    };
    add({}, u"DESCRICAO_OPERACAO",
        (inclusao ? QStringLiteral("INCLUSAO ") : QStringLiteral("ALTERACAO ")) + c.sigla);
    add({}, u"USUARIO_AUTORIZADOR", QString::number(s.iCodigoAutorizador));
    add({}, u"IP_OPERADOR", plataforma::ipLocal());
    add({}, u"NOME_MAQUINA", plataforma::nomeComputador());
    add({}, u"NOME_USUARIO_WINDOWS", plataforma::usuarioSistema());
    const QString vb = QStringLiteral("VEN_BASIC->");
    add(vb, u"CHAVE_TABELA", QString::number(c.chave));
    add(vb, u"TIPO_DOCUMENTO", c.sigla);
    // These three labels are written with no value; the document's number is found in the file
    // name instead.
    add(vb, u"NUMERO_DOCUMENTO", {});
    add(vb, u"ORIGEM_DOC", {});
    add(vb, u"ORIGEM_TIPO_DOC", {});
    add(vb, u"USUARIO_OPERADOR", QString::number(s.iCodigoUsuario));
    add(vb, u"ENTREGADOR", c.codigoEntregador);
    add(vb, u"FILIAL", QString::number(p.filial));
    add(vb, u"FILIAL_ESTOQUE", QString::number(p.filialEstoque));
    add(vb, u"DATA_EMISSAO", dataEspelhoPedido(p.data));
    // The time goes between apostrophes, as in '09:05:00'. For a new document it is the server
    // time read just before the try that saved it, not the moment the mirror is written.
    add(vb, u"HORA",
        QLatin1Char('\'') + c.hora.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\''));
    add(vb, u"PERIODO_ENTREGA", k.periodoEntrega);
    add(vb, u"CODIGO_VENDEDOR", QString::number(p.vendedor));
    add(vb, u"CODIGO_CLIENTE", QString::number(k.codigo));
    // Only the first 15 characters of the search text go here; PESQUISA1 below carries it whole.
    add(vb, u"BUSCA_GENERICA", k.pesquisa.left(15));
    add(vb, u"DESCONTO_PERCENT", valor(p.descPerc));
    add(vb, u"DESCONTO_VALOR", valor(p.descVr));
    add(vb, u"ACRESC_W15", valor(p.acrescimo));
    add(vb, u"FRETE", valor(p.frete));
    add(vb, u"VR_TOTAL_LIQUIDO", valor(p.totalLiquido));
    // Cash alone: the card and PIX amounts have no line of their own in the header block.
    add(vb, u"VR_RECEBIDO", valor(p.vrDinheiro));
    add(vb, u"TROCO", valor(p.vrTroco));
    const QString vo = QStringLiteral("VEN_ORCA->");
    add(vo, u"CLIENTE", k.nome);
    add(vo, u"NOME_FANTASIA", k.nomeFantasia);
    // E when the delivery address was chosen, C in the other case.
    add(vo, u"TIPO_ENDERECO", k.enderecoEntrega ? QStringLiteral("E") : QStringLiteral("C"));
    add(vo, u"ENDERECO", k.endereco);
    add(vo, u"NUMERO_ENDE", k.numero);
    add(vo, u"COMPLE_ENDE", k.complemento);
    add(vo, u"BAIRRO", k.bairro);
    add(vo, u"CODIGO_CIDADE", k.codigoCidade);
    add(vo, u"CIDADE", k.cidade);
    add(vo, u"ESTADO", k.estado);
    add(vo, u"CEP", k.cep);
    add(vo, u"FONE1", k.fone1);
    add(vo, u"FONE2", k.fone2);
    add(vo, u"EMAIL", k.email1);
    add(vo, u"EMAIL2", k.email2);
    add(vo, u"CGC_CPF", k.cpfCnpj);
    add(vo, u"INSC_EST_RG", k.inscEstadual);
    add(vo, u"OBSERV1", k.obs1);
    add(vo, u"OBSERV2", k.obs2);
    add(vo, u"PESQUISA1", k.pesquisa);
    add(vo, u"PRAZO_ENTREGA", k.prazoEntrega);
    add(vo, u"DATA_ENTREGA", dataEspelhoPedido(k.dataEntrega));
    add(vo, u"VALIDADE", k.validade);
    add(vo, u"DATA_ANIVER", dataEspelhoPedido(k.dataAniversario));
    add(vo, u"VOLUMES", numero(p.totalVolumes));
    add(vo, u"PERIODO_ENTREGA", k.periodoEntrega);

    // The discount belongs to the whole document, so its share is worked out once from the
    // products' total and passed to each item's profit below.
    const Decimal fracao = TotDescPercent(p.totalProdutos, p.descPerc, p.descVr);
    for (const ItemParaGravar& item : p.itens) {
        // The order number is padded to three digits: item 7 gives VEN_ITENS_007.
        const QString n = QStringLiteral("VEN_ITENS_") + QStringLiteral("%1").arg(item.ordem, 3, 10, QLatin1Char('0'));
        add(n, u"->ORDEM", QString::number(item.ordem));
        add(n, u"->CODIGO_PRODUTO", item.codigo);
        add(n, u"->QTDE", numero(item.qtde));
        add(n, u"->VALOR_UNITARIO", valor(item.vrUnit));
        add(n, u"->VALOR_TOTAL", valor(item.vrTotal));
        add(n, u"->VALOR_TOTAL_COM_DESCONTO", {});
        // An item with no recorded cost gives an empty optional. The profit calculation receives a
        // null pointer for it, which keeps an unknown cost apart from a cost of zero, while
        // CUSTO_UNITARIO below prints 0 in both cases.
        const auto custo = c.custosItens.value(item.ordem);
        add(n, u"->LUCRO",
            numero(CalculaLucroItemPed(item.vrTotal, item.qtde, fracao, custo ? &*custo : nullptr)
                       .arredondado(8, Arredondamento::MeioParaCima)));
        add(n, u"->CUSTO_UNITARIO", numero(custo.value_or(Decimal())));
        add(n, u"->SITUACAO_TRIB", item.situacaoTrib);
        add(n, u"->CFOP_ITENS", item.cfop);
        add(n, u"->CST_PIS_COFINS", item.cstPisCofins);
        add(n, u"->ALIQ_PIS ", numero(item.aliqPis));
        add(n, u"->ALIQ_COFINS", numero(item.aliqCofins));
        add(n, u"->REDUCAO_BASE_CALC_ICMS", numero(item.reducaoBaseIcms));
        add(n, u"->ALIQUOTA_ICMS", numero(item.aliquotaIcms));
        add(n, u"->NCM", item.ncm);
        add(n, u"->CODIGO_BARRA", item.codigoBarra);
        add(n, u"->CSOSN", item.csosn);
    }
    // A second pass, so the complements come after the whole item block. The number is not padded
    // here: item 7 gives VEN_GRADE_7. An item without a complement still gets its lines, with an
    // empty DESCRICAO.
    for (const ItemParaGravar& item : p.itens) {
        const QString m = QStringLiteral("VEN_GRADE_") + QString::number(item.ordem);
        add(m, u"->ORDEM", QString::number(item.ordem));
        add(m, u"->COD_PRODUTO", item.codigo.toUpper());
        add(m, u"->ORDEM_PRODUTO", QString::number(item.ordem));
        add(m, u"->DESCRICAO", c.complementosItens.value(item.ordem));
    }
    int contador = 0;
    for (const LinhaPagamento& linha : p.planos) {
        // Counted before the skip below, so a row without a plan still uses up its number. Names
        // start at 002 because one is added: plans 5, 0 and 8 give VEN_PLANO_002 and
        // VEN_PLANO_004.
        ++contador;
        if (linha.codigoPlano == 0)
            continue;
        const QString n
            = QStringLiteral("VEN_PLANO_") + QStringLiteral("%1").arg(contador + 1, 3, 10, QLatin1Char('0'));
        add(n, u"->ORDEM", QString::number(contador + 1));
        add(n, u"->CODIGO_PLANO", QString::number(linha.codigoPlano));
        add(n, u"->VENCIMENTO", dataEspelhoPedido(linha.vencimento));
        add(n, u"->VALOR", valor(linha.valor));
        add(n, u"->VR_DESCONTO", QStringLiteral("0"));
    }
    // Filled up to 25 entries so that each field keeps its place: 3 fields are followed by 22
    // empty ones. A longer list is written whole. The entries are joined by CR LF, so this one
    // value spans several lines of the file.
    QStringList extras = p.camposExtras;
    while (extras.size() < 25)
        extras << QString();
    add({}, u"VEN_EXTRAS->CAMPOS_EXTRAS_MEMO", extras.join(QStringLiteral("\r\n")));
}
} // namespace

// Each failure returns an empty name and, when the caller passed `erro`, leaves the text there
// instead of showing it. The name is returned only once the content was written and flushed.
QString GravaEspelho(const ContextoGravacao& c, bool inclusao, QString* erro)
{
    c.log(QStringLiteral("21042015152754a"), QStringLiteral("Inicio Grava_LogEspelho_TxtDo_Pedido"));
    c.mostrar(QStringLiteral("- Inicio gravando espelho - MSG-09052015211705x - NR_DOC=") + c.numero);
    // The folder follows the day of writing, not the document's own date, which may differ. Month
    // 3 and day 7 give Mes03_Dia07.
    const QDate hoje = plataforma::hoje();
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\Espelho_Pedidos\\")
        + QStringLiteral("Ano%1_Mes%2_Dia%3\\")
              .arg(hoje.year(), 4, 10, QLatin1Char('0'))
              .arg(hoje.month(), 2, 10, QLatin1Char('0'))
              .arg(hoje.day(), 2, 10, QLatin1Char('0'));
    if (!plataforma::criarPastas(pasta)) {
        if (erro)
            *erro = QStringLiteral("Erro Gravando espelho, más você pode continuar - MSG-21042015152931 : ||")
                + QStringLiteral("não foi possível criar a pasta ") + pasta;
        c.log(QStringLiteral("21042015152754c"), QStringLiteral("Erro Gravando espelho : ") + pasta);
        return {};
    }
    // The first letter free in any spelling, from one listing of the folder read straight from the system (the
    // day's folder holds a file per save). With all 26 taken the last is written over, in its spelling on disk.
    const QString local = plataforma::caminhoLocal(pasta);
    // Letters count from 1. The same function names the candidates of the search and, when none is
    // free, the file to write over.
    const auto nomeDaLetra = [&c](int letra) {
        return letra <= kLetras ? c.numero + Letra_Por_Numero(letra) + QStringLiteral(".txt") : QString();
    };
    QString arquivo = plataforma::primeiroNomeLivre(pasta, nomeDaLetra);
    QString caminho = local + arquivo;
    if (arquivo.isEmpty()) {
        arquivo = nomeDaLetra(kLetras);
        caminho = plataforma::caminhoLocal(pasta + arquivo);
    }
    QFile saida(caminho);
    // After the first short write `escrito` stays false and the remaining lines are built but not
    // written. The flush is part of the answer because QFile buffers its writes, and a full disk
    // may show up only there.
    const auto gravado = [&] {
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        bool escrito = true;
        linhas(c, inclusao, [&](const QByteArray& linha) { escrito = escrito && saida.write(linha) == linha.size(); });
        return escrito && saida.flush();
    };
    if (!gravado()) {
        if (erro)
            *erro = QStringLiteral("Erro ao tentar gravar o espelho ") + pasta + arquivo + QStringLiteral(". ")
                + saida.errorString();
        return {};
    }
    c.log(QStringLiteral("21042015152754b"), QStringLiteral("Fim    Grava_LogEspelho_TxtDo_Pedido"));
    return arquivo;
}

} // namespace pellurix
