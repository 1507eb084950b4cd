#pragma once

class QLineEdit;
class QWidget;

// A branch code field with its name beside it: a change of the code shows the name; Enter on a code that is
// no branch opens the branch look-up (the screen wires Enter to Consulta_Filial_Se_Preciso).
namespace pellurix::estoque {

enum class NomeDaFilial { Apelido, Nome };

void Liga_Campo_Filial(QWidget* tela, QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual);
void Mostra_Nome_Filial(QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual);
void Consulta_Filial_Se_Preciso(QLineEdit* codigo, QLineEdit* nome, NomeDaFilial qual);

} // namespace pellurix::estoque
