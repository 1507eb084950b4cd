/*
 * Keeps a branch's name in step with the code typed beside it, and opens the branch look-up when
 * that code is not registered.
 */
#include "stock/forms/CamposFilial.h"

#include "shared/forms/ConsultasCadastros.h"
#include "shared/seguranca/Acesso.h"
#include "stock/Transferencia.h"

#include <QLineEdit>

namespace pellurix::estoque {

void Mostra_Nome_Filial(QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual)
{
    const int filial = Filial_Digitada(codigo->text());
    if (filial == 0)
        nome->clear();
    else
        nome->setText(qual == NomeDaFilial::Apelido ? Apelido_Filial(filial) : Nome_Filial(filial));
}

void Liga_Campo_Filial(QWidget* tela, QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual)
{
    nome->setReadOnly(true);
    // With tela as the context object, the connection ends when the screen is destroyed.
    QObject::connect(codigo, &QLineEdit::textChanged, tela, [=] { Mostra_Nome_Filial(codigo, nome, qual); });
}

void Consulta_Filial_Se_Preciso(QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual)
{
    if (!Filial_Cadastrada(Filial_Digitada(codigo->text())))
        Consulta_Filial(codigo, nome);
    // Runs whether or not the look-up opened, so the name is refreshed either way.
    Mostra_Nome_Filial(codigo, nome, qual);
}

} // namespace pellurix::estoque
