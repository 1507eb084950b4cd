/*
 * Lays out the recipient's address and contact fields and ties each to a string member of the NF's
 * header. Typing flows from the field to the record through campo(), and mostrar() brings the
 * record back to the fields. Leaving the postal code or the city code runs a look-up on the
 * record, then aligns the recipient's state, then calls `atualizar` so the owner can show the
 * result. The NF is held by reference and must outlive this object.
 */
#include "nfe/entry/forms/EnderecoDestinatarioNF.h"

#include "nfe/entry/CepDestinatarioNF.h"
#include "nfe/entry/DestinatarioNF.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

using nfe::CabecalhoNF;

// The page is the parent, so Qt destroys this object and its connections together with the page.
EnderecoDestinatarioNF::EnderecoDestinatarioNF(
    QWidget* pagina, QFormLayout* form, nfe::NotaEntrada& nota, std::function<void()> atualizar)
    : QObject(pagina)
    , m_nota(nota)
{
    QLineEdit* endereco = campo(pagina, "C_EnderecoCli", 50, &CabecalhoNF::endereco);
    QLineEdit* numero = campo(pagina, "C_Numero", 50, &CabecalhoNF::numero);
    numero->setMaximumWidth(90);
    auto* linhaEndereco = new QHBoxLayout;
    linhaEndereco->addWidget(endereco, 1);
    linhaEndereco->addWidget(new QLabel(QStringLiteral("Nr:"), pagina));
    linhaEndereco->addWidget(numero);
    form->addRow(QString::fromUtf8("Endereço:"), linhaEndereco);
    QLineEdit* complemento = campo(pagina, "C_COMPLEMENTO", 30, &CabecalhoNF::complemento);
    QLineEdit* bairro = campo(pagina, "C_BairroCli", 30, &CabecalhoNF::bairro);
    auto* linhaBairro = new QHBoxLayout;
    linhaBairro->addWidget(complemento, 1);
    linhaBairro->addWidget(new QLabel(QStringLiteral("Bairro:"), pagina));
    linhaBairro->addWidget(bairro, 1);
    form->addRow(QStringLiteral("Complemento:"), linhaBairro);
    QLineEdit* cep = campo(pagina, "C_CEPcli", 9, &CabecalhoNF::cep);
    cep->setMaximumWidth(90);
    QLineEdit* codigoCidade = campo(pagina, "C_Cod_Cidade", 7, &CabecalhoNF::codigoCidade);
    codigoCidade->setMaximumWidth(80);
    codigoCidade->setToolTip(QString::fromUtf8("Código IBGE do município"));
    QLineEdit* cidade = campo(pagina, "C_CidadeCli", 40, &CabecalhoNF::cidade);
    QLineEdit* estado = campo(pagina, "C_Estado", 2, &CabecalhoNF::estado);
    estado->setMaximumWidth(40);
    // The state is not typed here. It is filled in the record and reaches this field through
    // mostrar().
    estado->setEnabled(false);
    auto* linhaCidade = new QHBoxLayout;
    linhaCidade->addWidget(cep);
    linhaCidade->addWidget(new QLabel(QString::fromUtf8("Cód. Município:"), pagina));
    linhaCidade->addWidget(codigoCidade);
    linhaCidade->addWidget(cidade, 1);
    linhaCidade->addWidget(estado);
    form->addRow(QStringLiteral("CEP:"), linhaCidade);
    QLineEdit* fone = campo(pagina, "C_FoneFaxCli", 14, &CabecalhoNF::fone);
    fone->setMaximumWidth(140);
    QLineEdit* email = campo(pagina, "C_EMAIL1", 50, &CabecalhoNF::email1);
    auto* linhaContato = new QHBoxLayout;
    linhaContato->addWidget(fone);
    linhaContato->addWidget(new QLabel(QStringLiteral("E-mail:"), pagina));
    linhaContato->addWidget(email, 1);
    form->addRow(QStringLiteral("Fone:"), linhaContato);

    // The postal code and the IBGE code fill the city and its state; the state the NF is addressed to
    // follows the city's, as the city look-up does.
    const auto acompanhaUF = [this] {
        // A blank state leaves ufDestinatario as it was, so a look-up that finds no city does not
        // erase it. Otherwise the copy is trimmed and in capitals: " sp" becomes "SP".
        CabecalhoNF& c = m_nota.cab;
        if (!c.estado.trimmed().isEmpty())
            c.ufDestinatario = c.estado.trimmed().toUpper();
    };
    // The order matters: the look-up works on the record first, the state is copied from there,
    // and `atualizar` comes last so that it sees both.
    connect(cep, &QLineEdit::editingFinished, this, [this, cep, acompanhaUF, atualizar] {
        nfe::Preenche_Cidade_Pelo_CEP(m_nota, cep->text());
        acompanhaUF();
        atualizar();
    });
    // No text is passed here: campo() has already stored the typed code in the record by the time
    // the field is left.
    connect(codigoCidade, &QLineEdit::editingFinished, this, [this, acompanhaUF, atualizar] {
        nfe::Codigo_Cidade_Saida(m_nota);
        acompanhaUF();
        atualizar();
    });
}

// Creates one field bound to the header member `valor` and registers the pair in m_campos for
// mostrar(). It listens to textEdited, which setText() does not emit, so neither a refresh nor the
// rewriting in capitals comes back in as typing.
QLineEdit* EnderecoDestinatarioNF::campo(QWidget* pagina, const char* nome, int tamanho, QString CabecalhoNF::*valor)
{
    auto* edicao = new QLineEdit(pagina);
    edicao->setObjectName(QString::fromLatin1(nome));
    edicao->setMaxLength(tamanho);
    // Typed in capitals, as every recipient field; the e-mail as typed.
    const bool maiusculas = valor != &CabecalhoNF::email1;
    connect(edicao, &QLineEdit::textEdited, this, [this, edicao, valor, maiusculas](const QString& texto) {
        const QString novo = maiusculas ? texto.toUpper() : texto;
        if (novo != texto) {
            // setText() moves the cursor to the end, so its position is kept; otherwise a letter
            // typed in the middle of a word would throw the cursor past it.
            const int cursor = edicao->cursorPosition();
            edicao->setText(novo);
            edicao->setCursorPosition(cursor);
        }
        m_nota.cab.*valor = novo.trimmed();
    });
    m_campos.append({ edicao, valor });
    return edicao;
}

// Both sides are compared trimmed because the record is stored trimmed. While "RUA " is being
// typed the record holds "RUA"; an exact comparison would rewrite the field, drop the space and
// move the cursor.
void EnderecoDestinatarioNF::mostrar(const CabecalhoNF& cabecalho)
{
    for (const Campo& c : m_campos)
        if (c.edicao->text().trimmed() != (cabecalho.*c.valor).trimmed())
            c.edicao->setText(cabecalho.*c.valor);
}

} // namespace pellurix
