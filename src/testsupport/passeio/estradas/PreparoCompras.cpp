// Day 0 of the purchases and stock roads, as the shop's owner would have it before the walk: the suppliers, the raw
// materials, a pair of the shop's pens sold from the pens' own stock and a kit made of raw materials (the products
// the stock's one rule is about), then the first purchases and orders typed on the purchase screen, so the roads
// that change, delete or convert one find some from the walk's first step.
#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Relogio.h"
#include "purchases/GravacaoCompra.h"
#include "registry/people_fiscal_finance/Fornecedores.h"
#include "registry/products/ComandosProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/NCM.h"
#include "registry/products/SubProdutos.h"
#include "registry/products/ValidacaoProduto.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/core/Sessao.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "stock/ItensTransferencia.h"
#include "stock/Transferencia.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/estradas/CompraNaTela.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

namespace pellurix::passeio {

namespace {

constexpr int kEstoqueMateriaPrima = 300;
constexpr int kEstoqueKit = 60;
constexpr quint32 kSementeDiaZero = 20260301;
constexpr int kTransferenciasDoDiaZero = 3;
constexpr int kPrimeiraNotaTransferida = 900;

// A register's record validated and saved as its screen's Gravar does; the failure, empty when saved.
QString gravarCadastro(const DefinicaoCadastro& definicao, RegistroCadastro& registro)
{
    if (const std::optional<Aviso> aviso = Valida_Cadastro(definicao, registro, true))
        return aviso->texto;
    try {
        Grava_Cadastro(definicao, registro, true);
    } catch (const std::exception& e) {
        return textoDoErro(e);
    }
    return {};
}

QStringList cadastrarFornecedores()
{
    QStringList falhas;
    for (const FornecedorPasseio& f : fornecedoresDoPasseio()) {
        RegistroCadastro r { { QStringLiteral("CODIGO"), QString() }, { QStringLiteral("NOME"), f.nome },
            { QStringLiteral("FANTASIA"), f.nome.section(QLatin1Char(' '), 0, 1) },
            { QStringLiteral("CGC_CPF"), Formata_CPF_CNPJ(f.cnpj) },
            { QStringLiteral("INSC_ESTADUAL_RG"), QStringLiteral("ISENTO") },
            { QStringLiteral("ENDERECO"), QStringLiteral("RUA DOS ATACADISTAS, 100") },
            { QStringLiteral("BAIRRO"), QStringLiteral("BRAS") },
            { QStringLiteral("CIDADE"), QStringLiteral("SAO PAULO") },
            { QStringLiteral("CODIGO_CIDADE"), QStringLiteral("3550308") },
            { QStringLiteral("ESTADO"), QStringLiteral("SP") },
            { QStringLiteral("CEP"), QStringLiteral("03001-000") } };
        if (const QString falha = gravarCadastro(Cadastro_Fornece(), r); !falha.isEmpty())
            falhas << QStringLiteral("fornecedor %1 não cadastrado: %2").arg(f.nome, falha);
    }
    return falhas;
}

// The raw materials, each with its NCM registered and its stock in the shop, bought from the first supplier.
QStringList cadastrarMateriasPrimas(QStringList& codigos)
{
    QStringList falhas;
    const QString fornecedor
        = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM FORNECE WHERE CGC_CPF = ?"),
            { Formata_CPF_CNPJ(fornecedoresDoPasseio().first().cnpj) })
              .toString();
    for (const MateriaPrimaPasseio& m : materiasPrimasDoPasseio()) {
        try {
            if (!Descricao_NCM(m.ncm))
                Grava_NCM(m.ncm, Descricao_NCM_Gravavel(m.nome), true);
        } catch (const std::exception& e) {
            falhas << QStringLiteral("NCM %1 não cadastrado: %2").arg(m.ncm, textoDoErro(e));
        }
        RegistroCadastro r { { QStringLiteral("CODIGO"), QString() }, { QStringLiteral("NOME"), m.nome },
            { QStringLiteral("CODIGO_FORNECEDOR"), fornecedor },
            { QStringLiteral("PCO_COMPRA"), QStringLiteral("3,50") },
            { QStringLiteral("PCO_CUSTO"), QStringLiteral("3,50") },
            { QStringLiteral("CUSTO_MEDIO"), QStringLiteral("3,50") },
            { QStringLiteral("DATA_CADASTRO"), plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")) },
            { QStringLiteral("DESATIVADO"), QStringLiteral("N") }, { kSubProdutoFilial, QStringLiteral("1") },
            { kSubProdutoEstoque, QString::number(kEstoqueMateriaPrima) },
            { kSubProdutoEstoqueLido, QStringLiteral("0") } };
        if (const QString falha = gravarCadastro(Cadastro_SubProduto(), r); !falha.isEmpty())
            falhas << QStringLiteral("sub-produto %1 não cadastrado: %2").arg(m.nome, falha);
        else
            codigos << r.value(QStringLiteral("CODIGO"));
    }
    return falhas;
}

// A product cloned from one of the shop's on the product form, changed and saved as a new one; the failure, empty
// when saved.
QString gravarProduto(RegistroProduto& produto)
{
    ResultadoValidacao validacao = Valida_Produto(produto, kModoInsercao);
    if (validacao.recusa && validacao.recusa->natureza == AchadoProduto::Natureza::Confirmacao)
        validacao = Valida_Produto(produto, kModoInsercao, { true });
    if (validacao.recusa)
        return validacao.recusa->mensagem;
    const ResultadoGravacaoProduto r = Grava_Produto(produto, kModoInsercao, validacao.custoAnterior);
    return r.gravado ? QString() : r.mensagem;
}

// The pair of the shop's first product, sold from that product's own stock (two of it per pair), and a kit made of
// the raw materials with a stock of its own.
QStringList cadastrarProdutosCompostos(const QStringList& materias)
{
    const QStringList loja = produtosDoPasseio();
    if (loja.size() < 2 || materias.size() < 2)
        return { QStringLiteral("a loja não tem os produtos e sub-produtos de que o par e o kit são feitos") };
    const std::optional<RegistroProduto> avulso = Carrega_Produto(loja[0]);
    const std::optional<RegistroProduto> modelo = Carrega_Produto(loja[1]);
    if (!avulso || !modelo)
        return { QStringLiteral("produtos da loja não carregados") };
    QStringList falhas;
    RegistroProduto par = Clona_Produto(*avulso);
    par.nome = QStringLiteral("PAR DE ") + avulso->nome;
    par.produtoBaixa = avulso->codigo;
    par.nomeProdutoBaixa = avulso->nome;
    par.quantidadeBaixa = Decimal(2);
    par.estoqueMinimo = Decimal();
    par.custo = par.precoCompra = avulso->custo * Decimal(2);
    for (LinhaPrecoProduto& p : par.precos)
        p.preco = p.preco * Decimal(2);
    if (const QString falha = gravarProduto(par); !falha.isEmpty())
        falhas << QStringLiteral("produto %1 não cadastrado: %2").arg(par.nome, falha);

    RegistroProduto kit = Clona_Produto(*modelo);
    kit.nome = QStringLiteral("KIT ESCOLAR ESTOJO E REGUAS");
    kit.subProdutos = { { materias[0], Decimal(1) }, { materias[1], Decimal(2) } };
    kit.custo = kit.precoCompra = Decimal::fromUnidades(1050, 2);
    kit.estoque = Decimal(kEstoqueKit);
    for (LinhaPrecoProduto& p : kit.precos)
        p.preco = Decimal::fromUnidades(2490, 2);
    if (const QString falha = gravarProduto(kit); !falha.isEmpty())
        falhas << QStringLiteral("produto %1 não cadastrado: %2").arg(kit.nome, falha);
    return falhas;
}

// The box the day's installation left last: what the screen said when it did not save.
QString ultimaCaixa()
{
    const auto* caixa = dynamic_cast<const MensagensRoteirizadas*>(&apresentadorMensagens());
    if (!caixa || caixa->registros().isEmpty())
        return {};
    return caixa->registros().last().titulo + QStringLiteral(": ") + caixa->registros().last().texto;
}

// Three purchases and five orders typed on the purchase screen and saved, the installation's clerk answering "Sim"
// to the confirmation and to the register's update.
QStringList lancarPrimeirosDocumentos()
{
    QStringList falhas;
    std::mt19937 sorteio(kSementeDiaZero);
    const QDate dia = plataforma::hoje();
    for (const Documento documento : { Documento::Compra, Documento::Compra, Documento::Compra, Documento::Ordem,
             Documento::Ordem, Documento::Ordem, Documento::Ordem, Documento::Ordem }) {
        const CompraDigitada digitada = compraSorteada(sorteio, dia, documento, false);
        QString parada;
        std::optional<compras::DocumentoCompra> d = novaCompraDigitada(digitada, dia, parada);
        if (!d || !compras::Grava_Compra(*d, {}).gravado)
            falhas << QStringLiteral("documento de compra do dia 0 não gravado: %1 %2").arg(parada, ultimaCaixa());
    }
    return falhas;
}

// Three transfers of the shop's goods to the workshop typed on the transfer screen and saved, so the roads that alter
// or cancel one find some from the walk's first step.
QStringList lancarPrimeirasTransferencias()
{
    QStringList falhas;
    const QStringList produtos = produtosDoPasseio();
    for (int n = 0; n < kTransferenciasDoDiaZero && !produtos.isEmpty(); ++n) {
        estoque::Transferencia t;
        t.cab.numeroNF = QString::number(kPrimeiraNotaTransferida + n);
        t.cab.data = plataforma::hoje();
        t.cab.origem = mes::kFilialLoja;
        t.cab.destino = mes::kFilialOficina;
        t.cab.solicitadoPor = sessao().iCodigoUsuario;
        t.cab.obs = QStringLiteral("ABERTURA DA OFICINA");
        const estoque::ContextoItens itens { t.cab.origem, t.cab.destino, 0, estoque::Apelido_Filial(t.cab.origem) };
        // Goods the shop holds in its own stock; one the panel refuses (held by another) gives way to the next.
        for (int k = n; k < produtos.size() && t.itens.size() < 2; ++k)
            estoque::Grava_Item(t.itens, produtos[k], QStringLiteral("2"), estoque::ModoItem::Inserindo, itens);
        if (const auto falha = estoque::Verifica_Transferencia(t)) {
            falhas << QStringLiteral("transferência do dia 0 recusada: ") + falha->texto;
            continue;
        }
        try {
            estoque::Grava_Transferencia(t, estoque::ModoGravacao::Inclusao);
        } catch (const std::exception& e) {
            falhas << QStringLiteral("transferência do dia 0 não gravada: ") + textoDoErro(e);
        }
    }
    return falhas;
}

} // namespace

QStringList prepararEstradasDeCompras()
{
    // The shop's manager, at the shop: the purchases are the shop's.
    if (const QString falha = entrarComo(mes::kFilialLoja, 1); !falha.isEmpty())
        return { falha };
    QStringList falhas = cadastrarFornecedores();
    // Each supplier signs its NF-e files with a certificate of its own, under the authority the shop trusts.
    for (const FornecedorPasseio& f : fornecedoresDoPasseio())
        dfe::teste::CertificadosTeste::instancia().certificadoDeEmpresa(f.cnpj);
    QStringList materias;
    falhas << cadastrarMateriasPrimas(materias);
    if (!falhas.isEmpty())
        return falhas;
    falhas << cadastrarProdutosCompostos(materias);
    if (!falhas.isEmpty())
        return falhas;
    falhas << lancarPrimeirosDocumentos();
    falhas << lancarPrimeirasTransferencias();
    return falhas;
}

} // namespace pellurix::passeio
