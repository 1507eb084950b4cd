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

namespace pellurix {

namespace {
constexpr int kLetras = 26;

QString valor(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

QString dataEspelhoPedido(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
}

QString numero(const Decimal& v)
{
    return v.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The lines of the file, in the order support reads them.
QStringList linhas(const ContextoGravacao& c, bool inclusao)
{
    const PedidoParaGravar& p = c.pedido;
    const ClienteParaGravar& k = p.cliente;
    const Sessao& s = sessao();
    QStringList l;
    const auto add = [&l](const QString& rotulo, const QString& texto) { l << rotulo + QLatin1Char('=') + texto; };
    add(QStringLiteral("DESCRICAO_OPERACAO"),
        (inclusao ? QStringLiteral("INCLUSAO ") : QStringLiteral("ALTERACAO ")) + c.sigla);
    add(QStringLiteral("USUARIO_AUTORIZADOR"), QString::number(s.iCodigoAutorizador));
    add(QStringLiteral("IP_OPERADOR"), plataforma::ipLocal());
    add(QStringLiteral("NOME_MAQUINA"), plataforma::nomeComputador());
    add(QStringLiteral("NOME_USUARIO_WINDOWS"), plataforma::usuarioSistema());
    const QString vb = QStringLiteral("VEN_BASIC->");
    add(vb + QStringLiteral("CHAVE_TABELA"), QString::number(c.chave));
    add(vb + QStringLiteral("TIPO_DOCUMENTO"), c.sigla);
    add(vb + QStringLiteral("NUMERO_DOCUMENTO"), {});
    add(vb + QStringLiteral("ORIGEM_DOC"), {});
    add(vb + QStringLiteral("ORIGEM_TIPO_DOC"), {});
    add(vb + QStringLiteral("USUARIO_OPERADOR"), QString::number(s.iCodigoUsuario));
    add(vb + QStringLiteral("ENTREGADOR"), c.codigoEntregador);
    add(vb + QStringLiteral("FILIAL"), QString::number(p.filial));
    add(vb + QStringLiteral("FILIAL_ESTOQUE"), QString::number(p.filialEstoque));
    add(vb + QStringLiteral("DATA_EMISSAO"), dataEspelhoPedido(p.data));
    add(vb + QStringLiteral("HORA"),
        QLatin1Char('\'') + c.hora.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\''));
    add(vb + QStringLiteral("PERIODO_ENTREGA"), k.periodoEntrega);
    add(vb + QStringLiteral("CODIGO_VENDEDOR"), QString::number(p.vendedor));
    add(vb + QStringLiteral("CODIGO_CLIENTE"), QString::number(k.codigo));
    add(vb + QStringLiteral("BUSCA_GENERICA"), k.pesquisa.left(15));
    add(vb + QStringLiteral("DESCONTO_PERCENT"), valor(p.descPerc));
    add(vb + QStringLiteral("DESCONTO_VALOR"), valor(p.descVr));
    add(vb + QStringLiteral("ACRESC_W15"), valor(p.acrescimo));
    add(vb + QStringLiteral("FRETE"), valor(p.frete));
    add(vb + QStringLiteral("VR_TOTAL_LIQUIDO"), valor(p.totalLiquido));
    add(vb + QStringLiteral("VR_RECEBIDO"), valor(p.vrDinheiro));
    add(vb + QStringLiteral("TROCO"), valor(p.vrTroco));
    const QString vo = QStringLiteral("VEN_ORCA->");
    add(vo + QStringLiteral("CLIENTE"), k.nome);
    add(vo + QStringLiteral("NOME_FANTASIA"), k.nomeFantasia);
    add(vo + QStringLiteral("TIPO_ENDERECO"), k.enderecoEntrega ? QStringLiteral("E") : QStringLiteral("C"));
    add(vo + QStringLiteral("ENDERECO"), k.endereco);
    add(vo + QStringLiteral("NUMERO_ENDE"), k.numero);
    add(vo + QStringLiteral("COMPLE_ENDE"), k.complemento);
    add(vo + QStringLiteral("BAIRRO"), k.bairro);
    add(vo + QStringLiteral("CODIGO_CIDADE"), k.codigoCidade);
    add(vo + QStringLiteral("CIDADE"), k.cidade);
    add(vo + QStringLiteral("ESTADO"), k.estado);
    add(vo + QStringLiteral("CEP"), k.cep);
    add(vo + QStringLiteral("FONE1"), k.fone1);
    add(vo + QStringLiteral("FONE2"), k.fone2);
    add(vo + QStringLiteral("EMAIL"), k.email1);
    add(vo + QStringLiteral("EMAIL2"), k.email2);
    add(vo + QStringLiteral("CGC_CPF"), k.cpfCnpj);
    add(vo + QStringLiteral("INSC_EST_RG"), k.inscEstadual);
    add(vo + QStringLiteral("OBSERV1"), k.obs1);
    add(vo + QStringLiteral("OBSERV2"), k.obs2);
    add(vo + QStringLiteral("PESQUISA1"), k.pesquisa);
    add(vo + QStringLiteral("PRAZO_ENTREGA"), k.prazoEntrega);
    add(vo + QStringLiteral("DATA_ENTREGA"), dataEspelhoPedido(k.dataEntrega));
    add(vo + QStringLiteral("VALIDADE"), k.validade);
    add(vo + QStringLiteral("DATA_ANIVER"), dataEspelhoPedido(k.dataAniversario));
    add(vo + QStringLiteral("VOLUMES"), numero(p.totalVolumes));
    add(vo + QStringLiteral("PERIODO_ENTREGA"), k.periodoEntrega);

    const Decimal fracao = TotDescPercent(p.totalProdutos, p.descPerc, p.descVr);
    for (const ItemParaGravar& item : p.itens) {
        const QString n = QStringLiteral("VEN_ITENS_") + QStringLiteral("%1").arg(item.ordem, 3, 10, QLatin1Char('0'));
        add(n + QStringLiteral("->ORDEM"), QString::number(item.ordem));
        add(n + QStringLiteral("->CODIGO_PRODUTO"), item.codigo);
        add(n + QStringLiteral("->QTDE"), numero(item.qtde));
        add(n + QStringLiteral("->VALOR_UNITARIO"), valor(item.vrUnit));
        add(n + QStringLiteral("->VALOR_TOTAL"), valor(item.vrTotal));
        add(n + QStringLiteral("->VALOR_TOTAL_COM_DESCONTO"), {});
        const auto custo = c.custosItens.value(item.ordem);
        add(n + QStringLiteral("->LUCRO"),
            numero(CalculaLucroItemPed(item.vrTotal, item.qtde, fracao, custo ? &*custo : nullptr)
                       .arredondado(8, Arredondamento::MeioParaCima)));
        add(n + QStringLiteral("->CUSTO_UNITARIO"), numero(custo.value_or(Decimal())));
        add(n + QStringLiteral("->SITUACAO_TRIB"), item.situacaoTrib);
        add(n + QStringLiteral("->CFOP_ITENS"), item.cfop);
        add(n + QStringLiteral("->CST_PIS_COFINS"), item.cstPisCofins);
        add(n + QStringLiteral("->ALIQ_PIS "), numero(item.aliqPis));
        add(n + QStringLiteral("->ALIQ_COFINS"), numero(item.aliqCofins));
        add(n + QStringLiteral("->REDUCAO_BASE_CALC_ICMS"), numero(item.reducaoBaseIcms));
        add(n + QStringLiteral("->ALIQUOTA_ICMS"), numero(item.aliquotaIcms));
        add(n + QStringLiteral("->NCM"), item.ncm);
        add(n + QStringLiteral("->CODIGO_BARRA"), item.codigoBarra);
        add(n + QStringLiteral("->CSOSN"), item.csosn);
    }
    for (const ItemParaGravar& item : p.itens) {
        const QString m = QStringLiteral("VEN_GRADE_") + QString::number(item.ordem);
        add(m + QStringLiteral("->ORDEM"), QString::number(item.ordem));
        add(m + QStringLiteral("->COD_PRODUTO"), item.codigo.toUpper());
        add(m + QStringLiteral("->ORDEM_PRODUTO"), QString::number(item.ordem));
        add(m + QStringLiteral("->DESCRICAO"), c.complementosItens.value(item.ordem));
    }
    int contador = 0;
    for (const LinhaPagamento& linha : p.planos) {
        ++contador;
        if (linha.codigoPlano == 0)
            continue;
        const QString n
            = QStringLiteral("VEN_PLANO_") + QStringLiteral("%1").arg(contador + 1, 3, 10, QLatin1Char('0'));
        add(n + QStringLiteral("->ORDEM"), QString::number(contador + 1));
        add(n + QStringLiteral("->CODIGO_PLANO"), QString::number(linha.codigoPlano));
        add(n + QStringLiteral("->VENCIMENTO"), dataEspelhoPedido(linha.vencimento));
        add(n + QStringLiteral("->VALOR"), valor(linha.valor));
        add(n + QStringLiteral("->VR_DESCONTO"), QStringLiteral("0"));
    }
    QStringList extras = p.camposExtras;
    while (extras.size() < 25)
        extras << QString();
    add(QStringLiteral("VEN_EXTRAS->CAMPOS_EXTRAS_MEMO"), extras.join(QStringLiteral("\r\n")));
    return l;
}
} // namespace

QString GravaEspelho(const ContextoGravacao& c, bool inclusao, QString* erro)
{
    c.log(QStringLiteral("21042015152754a"), QStringLiteral("Inicio Grava_LogEspelho_TxtDo_Pedido"));
    c.mostrar(QStringLiteral("- Inicio gravando espelho - MSG-09052015211705x - NR_DOC=") + c.numero);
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
    // Line by line through the file's buffer: a whole file's text held at once is a large block whose release
    // makes the allocator hand memory back to the system at every save.
    const auto gravado = [&] {
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        for (const QString& linha : linhas(c, inclusao)) {
            const QByteArray bytes = paraWin1252(linha) + "\r\n";
            if (saida.write(bytes) != bytes.size())
                return false;
        }
        return saida.flush();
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
