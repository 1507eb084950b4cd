// A purchase from a supplier's NF-e file: the supplier's system writes and signs its invoice into the shop's shared
// folder, and a buyer brings it in through the purchase screen's "Importar XML": the file read and its signature
// checked, the supplier found, the items matched to the register (the ones it lacks registered as products), then the
// purchase saved with the invoice's payables.
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Caminhos.h"
#include "purchases/CadastroProdutosImportados.h"
#include "purchases/ConclusaoImportacao.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/ImportacaoNFe.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/NFeFornecedor.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Acesso.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/compras/EstradaCompras.h"
#include "testsupport/passeio/estradas/CompraNaTela.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/RecusaDaTela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::passeio {

namespace {

using namespace compras;

// The invoice's number is the file's target: a meeting's guest imports the file its host stands over.
const QString kTipoAlvo = QStringLiteral("nfe_fornecedor");
constexpr int kPrimeiroNumero = 300000;
constexpr int kNumeros = 600000;

// The suppliers' folder under the program's folder, which the shop's workstations share.
QString pastaDasNotas()
{
    return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe\\XmlFornecedores"));
}

QString arquivoDaNota(int numero)
{
    return QDir(pastaDasNotas()).filePath(QStringLiteral("%1-nfe.xml").arg(numero));
}

// A line a supplier sells that the shop does not carry yet: the import registers it as a product.
struct LinhaPropria {
    const char* nome;
    const char* ncm;
    int centavos;
};
constexpr LinhaPropria kLinhasProprias[] = {
    { "MARCA TEXTO AMARELO", "96082000", 210 },
    { "CADERNO BROCHURA 96 FOLHAS", "48202000", 640 },
};

// The shop's goods a supplier sells too, found by their barcode.
QList<mes::ItemNotaFornecedor> produtosComCodigoDeBarras()
{
    QList<mes::ItemNotaFornecedor> itens;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, PCO_CUSTO FROM PRODUTOS WHERE TIPO = 'P' "
                       "AND COALESCE(DESATIVADO, 'N') = 'N' AND CHAR_LENGTH(TRIM(CODIGO_BARRA)) = 13 AND "
                       "CHAR_LENGTH(TRIM(CODIGO_MERCOSUL)) = 8 ORDER BY CODIGO"));
    while (q.next()) {
        mes::ItemNotaFornecedor i;
        i.codigo = QStringLiteral("F-") + q.value(0).toString().trimmed();
        i.nome = q.value(1).toString().trimmed();
        i.gtin = q.value(2).toString().trimmed();
        i.ncm = q.value(3).toString().trimmed();
        const Decimal custo = Decimal::fromString(q.value(4).toString());
        i.unitario = custo > Decimal() ? custo.arredondado(2, Arredondamento::MeioParaCima) : Decimal(5);
        if (i.gtin == mes::Gtin_Com_Digito(i.gtin.left(12)))
            itens << i;
    }
    return itens;
}

// One to three of those goods, now and then with one of the supplier's own lines.
QList<mes::ItemNotaFornecedor> itensDaNota(ContextoPasso& c, int fornecedor)
{
    QList<mes::ItemNotaFornecedor> disponiveis = produtosComCodigoDeBarras();
    std::shuffle(disponiveis.begin(), disponiveis.end(), c.sorteio());
    QList<mes::ItemNotaFornecedor> itens = disponiveis.mid(0, c.sortear(1, 3));
    if (itens.isEmpty() || c.moeda(20)) {
        const int linha = c.sortear(0, int(std::size(kLinhasProprias)) - 1);
        const LinhaPropria& l = kLinhasProprias[linha];
        mes::ItemNotaFornecedor propria;
        propria.codigo = QStringLiteral("F%1L%2").arg(fornecedor + 1).arg(linha + 1);
        propria.nome = QString::fromLatin1(l.nome);
        const auto doisDigitos = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
        propria.gtin = mes::Gtin_Com_Digito(
            QStringLiteral("78955") + doisDigitos(fornecedor + 1) + doisDigitos(linha + 1) + QStringLiteral("000"));
        propria.ncm = QString::fromLatin1(l.ncm);
        propria.unitario = Decimal::fromUnidades(l.centavos, 2);
        itens << propria;
    }
    for (mes::ItemNotaFornecedor& i : itens)
        i.quantidade = Decimal(c.sortear(2, 12));
    return itens;
}

// The supplier's invoice written, signed with its own certificate and left in the shop's folder; the failure, empty
// when it is there.
QString notaDoFornecedor(ContextoPasso& c, int numero)
{
    const int fornecedor = c.sortear(0, int(fornecedoresDoPasseio().size()) - 1);
    mes::PedidoNotaFornecedor p;
    p.fornecedor.cnpj = fornecedoresDoPasseio().at(fornecedor).cnpj;
    p.fornecedor.nome = fornecedoresDoPasseio().at(fornecedor).nome;
    p.cnpjDestinatario = QString::fromLatin1(dfe::teste::CertificadosTeste::kCnpj);
    p.numero = numero;
    p.emissao = c.momento().addSecs(-3600);
    p.itens = itensDaNota(c, fornecedor);
    p.parcelas = c.sortear(1, 3);
    // Under the authority the installation trusts, made for each supplier on day 0.
    const QString autoridades = Arquivo_CAs_Fiscal();
    if (autoridades.isEmpty())
        return QStringLiteral("a estação não confia em nenhuma autoridade certificadora");
    const dfe::teste::CertificadosTeste certificados(QFileInfo(autoridades).path());
    const mes::AssinaturaFornecedor assinatura { certificados.certificadoDeEmpresa(p.fornecedor.cnpj),
        QString::fromLatin1(dfe::teste::CertificadosTeste::kSenha) };
    const mes::NotaFornecedorMes nota = mes::Emite_Nota_Fornecedor(p, assinatura);
    if (!nota.erro.isEmpty())
        return nota.erro;
    if (!QDir().mkpath(pastaDasNotas()))
        return QStringLiteral("pasta das notas dos fornecedores não criada: ") + pastaDasNotas();
    QFile f(arquivoDaNota(numero));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(nota.xml) != nota.xml.size())
        return QStringLiteral("nota do fornecedor não gravada em ") + f.fileName();
    return {};
}

// The numbers of the invoices in the shop's folder.
QList<int> notasNaPasta()
{
    QList<int> numeros;
    for (const QString& nome : QDir(pastaDasNotas()).entryList({ QStringLiteral("*-nfe.xml") }, QDir::Files))
        numeros << nome.section(QLatin1Char('-'), 0, 0).toInt();
    return numeros;
}

// The items the register lacks registered as the buyer completes them on the registration screen ("Sim para
// todos"); false when the screen stopped (told).
bool cadastrarItens(ImportacaoNFe& imp)
{
    const bool simples = Regime_Simples_Nacional();
    QList<LinhaCadastroProduto> linhas = Monta_Linhas_Cadastro(imp.itensNFe(), simples);
    mes::Completa_Linhas_Cadastro(linhas, simples);
    const ValidacaoCadastro validacao = Valida_Itens(linhas, simples);
    if (!validacao.aprovada()) {
        ExibeMsg(Mensagem_Validacao(validacao), QStringLiteral("CADASTRO DE PRODUTOS"), MsgErro);
        return false;
    }
    Cadastra_Todos(linhas, simples, &imp);
    return imp.Todos_Itens_Conciliados();
}

// "Importar XML" on a new purchase: a new invoice the supplier just sent; in the walk's share of any target, a file
// already in the folder, mostly one some purchase brought in before (the import refuses it); a meeting's guest brings
// in the file its host stands over.
Desfecho importarCompra(ContextoPasso& c)
{
    if (!Verifica_Acesso(QStringLiteral("CMP_NOVO"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de incluir compras"));
    int numero = 0;
    const QList<int> naPasta = notasNaPasta();
    if (c.alvoDoAnfitriao().tipo == kTipoAlvo && naPasta.contains(c.alvoDoAnfitriao().chave))
        numero = c.alvoDoAnfitriao().chave;
    else if (!naPasta.isEmpty() && c.moeda(ContextoPasso::kPorCentoAlvoQualquer))
        numero = c.escolher(naPasta);
    if (!numero) {
        numero = kPrimeiroNumero + int(c.passo().semente % kNumeros);
        if (const QString falha = notaDoFornecedor(c, numero); !falha.isEmpty())
            return Desfecho::falhou(QStringLiteral("nota %1 do fornecedor: %2").arg(numero).arg(falha));
    }
    c.marcarAlvo(kTipoAlvo, numero);
    const QString oQue = QStringLiteral("importação da nota %1 do fornecedor").arg(numero);
    QString erro;
    const std::optional<QByteArray> bytes = Le_Arquivo_XML_Fornecedor(arquivoDaNota(numero), erro);
    if (!bytes)
        return recusaDaTela(erro, QStringLiteral("IMPORTAÇÃO DE XML"), oQue);
    LeituraNFeFornecedor leitura = Le_NFe_Fornecedor(*bytes);
    if (!leitura.nfe)
        return recusaDaTela(leitura.erro, QStringLiteral("IMPORTAÇÃO DE XML"), oQue);
    if (Recusa_Se_Ja_Importada(leitura.nfe->chave))
        return Desfecho::recusado(oQue + QStringLiteral(": ") + c.ultimaCaixa());
    ImportacaoNFe imp(std::move(*leitura.nfe));
    if (!imp.Preenche_Fornecedor())
        return Desfecho::recusado(oQue + QStringLiteral(": fornecedor (") + c.ultimaCaixa() + QLatin1Char(')'));
    if (imp.Concilia_Itens_Automaticamente() > 0 && !cadastrarItens(imp))
        return Desfecho::recusado(oQue + QStringLiteral(": itens sem produto: ") + imp.Itens_Nao_Conciliados()
            + QStringLiteral(" (") + c.ultimaCaixa() + QLatin1Char(')'));
    const CompraImportada compra = Monta_Compra_Importada(imp, sessao().iCodigoFilial);
    DocumentoCompra d;
    d.importadoXML = true;
    d.cabecalho = compra.cabecalho;
    d.cabecalho.tipoRegistro = kTipoCompra;
    d.cabecalho.tipoDoc = QStringLiteral("NF");
    if (d.cabecalho.tipoPgto.isEmpty())
        d.cabecalho.tipoPgto = QStringLiteral("D");
    d.cabecalho.data = c.data();
    d.cabecalho.filial = sessao().iCodigoFilial;
    d.cabecalho.filialEstoque = Filial_Estoque_Compra(d.cabecalho.filial, d.cabecalho.filial, false);
    d.itens = compra.itens;
    d.duplicatas = compra.duplicatas;
    for (auto& p : d.duplicatas)
        p.centroCusto = centroNaCelula(p.centroCusto);
    for (const QString& aviso : compra.avisos)
        ExibeMsg(aviso, QStringLiteral("IMPORTAÇÃO DE XML"), MsgInformacao);
    c.encontro();
    const ResultadoGravacao r = Grava_Compra(d, {});
    const QString descricao = QStringLiteral("%1 (NF %2, %3 item(ns), %4 duplicata(s))")
                                  .arg(oQue, d.cabecalho.numeroDoc)
                                  .arg(d.itens.size())
                                  .arg(d.duplicatas.size());
    if (!r.gravado)
        return Desfecho::recusado(descricao + QStringLiteral(" não gravada (%1)").arg(c.ultimaCaixa()));
    return Desfecho::feito(descricao + QStringLiteral(" gravada: compra %1").arg(r.chave));
}

} // namespace

QList<Estrada> estradasDeCompraXml()
{
    return { { QStringLiteral("compra.importar_xml"), mes::kFilialLoja, importarCompra } };
}

} // namespace pellurix::passeio
