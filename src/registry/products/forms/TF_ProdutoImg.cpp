/*
 * Shows a product's picture in a modal window fitted to it. Mostra_Ilustracao_Produto locates the
 * file and explains with a message when no picture is named, found or readable; the window is run
 * only after carregar has succeeded. That order matters, because showEvent sizes and centres the
 * window around the picture already set.
 */
#include "registry/products/forms/TF_ProdutoImg.h"

#include "registry/products/IlustracaoProduto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("ILUSTRAÇÃO DO PRODUTO");

QScreen* telaDe(const QWidget* janela)
{
    // The window may have no screen assigned, in which case the primary one supplies the
    // measurements.
    QScreen* tela = janela->screen();
    return tela ? tela : QGuiApplication::primaryScreen();
}
} // namespace

TF_ProdutoImg::TF_ProdutoImg(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ProdutoImg"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Ilustração"));
    auto* raiz = new QVBoxLayout(this);
    ImagemProduto = new QLabel(this);
    ImagemProduto->setObjectName(QStringLiteral("ImagemProduto"));
    ImagemProduto->setAlignment(Qt::AlignCenter);
    // Keeps the window at a usable size for very small pictures.
    ImagemProduto->setMinimumSize(320, 240);
    raiz->addWidget(ImagemProduto, 1);
    auto* botoes = new QHBoxLayout;
    Btn_BuscaImagemProduto = new QPushButton(QStringLiteral("OK F12"), this);
    Btn_BuscaImagemProduto->setObjectName(QStringLiteral("Btn_BuscaImagemProduto"));
    // Keeps the dialog from picking this button by itself as the target of Enter.
    Btn_BuscaImagemProduto->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(Btn_BuscaImagemProduto);
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(Btn_BuscaImagemProduto, &QPushButton::clicked, this, &QDialog::accept);
}

bool TF_ProdutoImg::carregar(const QString& caminho)
{
    QImageReader leitor(caminho);
    // Must come before read(): it applies the orientation stored in the file, without which some
    // photos would appear on their side.
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        return false;
    // A photo larger than the screen is shown whole, scaled down.
    const QSize limite = telaDe(this)->availableGeometry().size() * 0.8;
    QPixmap figura = QPixmap::fromImage(imagem);
    // The limit is 80% of the free screen area. With 1920x1040 free it is 1536x832, and a
    // 4000x3000 photo becomes 1109x832. Smaller pictures are not enlarged.
    if (figura.width() > limite.width() || figura.height() > limite.height())
        figura = figura.scaled(limite, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ImagemProduto->setPixmap(figura);
    return true;
}

bool TF_ProdutoImg::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { accept(); });
}

void TF_ProdutoImg::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // The size must be final before the move, which uses half of it. An 800x600 window has its own
    // centre at (399, 299), so with the screen centre at (959, 519) it goes to (560, 220).
    adjustSize();
    move(telaDe(this)->availableGeometry().center() - rect().center());
}

void Mostra_Ilustracao_Produto(const QString& nome, QWidget* pai)
{
    const ArquivoIlustracao arquivo = Localiza_Ilustracao_Produto(nome);
    switch (arquivo.situacao) {
    case SituacaoIlustracao::SemNome:
        ExibeMsg(QStringLiteral("Ilustração do produto não foi definido no cadastro."), kTitulo, MsgAviso);
        return;
    case SituacaoIlustracao::NaoEncontrada:
        ExibeMsg(
            QStringLiteral("Arquivo de ilustração do produto nao foi encontrado.|Nome do arquivo: ") + arquivo.nome,
            kTitulo, MsgErro);
        return;
    case SituacaoIlustracao::Encontrada:
        break;
    }
    TF_ProdutoImg janela(pai);
    if (!janela.carregar(arquivo.caminho)) {
        ExibeMsg(QStringLiteral("Não foi possível abrir o arquivo de ilustração do produto.|Nome do arquivo: ")
                + arquivo.nome,
            kTitulo, MsgErro);
        return;
    }
    // Blocks until the window is closed; how it was closed makes no difference here.
    janela.exec();
}

} // namespace pellurix
