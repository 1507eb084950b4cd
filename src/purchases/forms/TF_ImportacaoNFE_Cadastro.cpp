#include "purchases/CadastroProdutosImportados.h"
#include "purchases/CadastroUnicoImportacao.h"
#include "purchases/forms/TF_ImportacaoNFE.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QLineEdit>

// The product register opened from the import screen: the matched product altered, or a product registered for
// an unmatched item, each handed back into the import when the register saves.
namespace pellurix::compras {

TF_Produtos* TF_ImportacaoNFE::cadastroProdutos() const
{
    return m_cadastro;
}

TF_Produtos* TF_ImportacaoNFE::abreCadastroProdutos()
{
    if (m_cadastro && !m_cadastro->sModoEdicao().isEmpty()) {
        ExibeMsg(QStringLiteral("Grave ou cancele o produto que está sendo digitado no cadastro de produtos antes de "
                                "abri-lo para outro item."),
            QStringLiteral("Cadastro de Produtos"), MsgInformacao);
        m_cadastro->raise();
        m_cadastro->activateWindow();
        return nullptr;
    }
    if (!m_cadastro) {
        // This screen's own window: it goes with the screen, and is not blocked by it.
        m_cadastro = new TF_Produtos(this);
        m_cadastro->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_cadastro->bAbertoPelaImportacao = true;
    m_cadastro->show();
    m_cadastro->raise();
    return m_cadastro;
}

void TF_ImportacaoNFE::btnVisualizarItemClick()
{
    const int indice = itemAtual();
    if (indice < 0)
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    if (!item.conciliado()) {
        ExibeMsg(QStringLiteral("Por favor selecione um item já conciliado para efetuar a alteração do cadastro do "
                                "produto."),
            QStringLiteral("Alterar Produto"), MsgInformacao);
        return;
    }
    localizaConciliado(item.item);
    TF_Produtos* cadastro = abreCadastroProdutos();
    if (!cadastro)
        return;
    const QString codigo = item.codigoProduto;
    const int numero = item.item;
    cadastro->produtoJaCadastrado = {};
    cadastro->aoGravarPelaImportacao = [this, codigo, numero](const RegistroProduto& salvo) {
        // Another product saved in the register meanwhile is not this item's.
        if (!m_importacao.Aplica_Produto_Alterado(numero, codigo, salvo.nome, salvo.ncm, salvo.codigoBarra))
            return;
        mostrarItens();
        selecionaItem(m_importacao.indiceDoItem(numero));
        localizaConciliado(numero);
    };
    cadastro->C_ConsultarRapido->setText(Nome_Produto(codigo));
    cadastro->carregar(codigo);
    cadastro->BtnEditarClick();
}

void TF_ImportacaoNFE::btnCadastrarItemClick()
{
    const int indice = itemAtual();
    if (indice < 0)
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    if (item.conciliado()) {
        ExibeMsg(QStringLiteral("Por favor selecione um item ainda não conciliado para efetuar o cadastro."),
            QStringLiteral("Cadastrar Produto"), MsgInformacao);
        return;
    }
    ExibeMsg(QStringLiteral("Para cadastrar um novo item baseado no item %1 - %2|Você deverá escolher um produto cujas "
                            "informações tributárias sirvam de base para o produto que está sendo cadastrado.|Na "
                            "próxima tela selecione o produto base.")
                 .arg(item.item)
                 .arg(item.nomeProduto),
        QStringLiteral("Dados tributários do Produto"), MsgInformacao);
    const QString base = Consulta_Produto_Base(item.nomeProduto);
    if (base.isEmpty() || !Prepara_Trava_Cadastro_Importacao())
        return;
    TF_Produtos* cadastro = abreCadastroProdutos();
    if (!cadastro)
        return;
    const int numero = item.item;
    // Looked up again inside the save, under the lock: a product registered meanwhile (another "&Cad Produto" of
    // this barcode, another workstation) is matched instead of written twice.
    cadastro->produtoJaCadastrado = [barra = item.codigoBarra, fornecedor = item.codigoFornecedor](
                                        const RegistroProduto& novo, TDescTransacao& transacao) {
        return Produto_Ja_Cadastrado_Importacao({ barra, novo.codigoBarra.trimmed() }, fornecedor, transacao).codigo;
    };
    cadastro->aoGravarPelaImportacao = [this, numero](const RegistroProduto& salvo) {
        if (!m_importacao.Concilia_Produto_Cadastrado(numero, salvo.codigo, salvo.nome))
            return;
        mostrarItens();
        selecionaItem(m_importacao.indiceDoItem(numero));
        localizaConciliado(numero);
    };
    cadastro->carregar(base);
    cadastro->BtnDuplicarProdClick();
    if (cadastro->sModoEdicao() == kModoInsercao)
        cadastro->Preenche_Pela_Importacao(item.nomeProduto, item.codigoBarra);
}

} // namespace pellurix::compras
